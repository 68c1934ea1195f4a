// Which database TORVELIN_DB names; how a serial number counts up.
#include "records/databaseconfig.h"
#include "records/serialnumber.h"

#include <QtTest>

class tst_RecordRules : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void environmentWins();
    void nextSerialNumber_data();
    void nextSerialNumber();
};

void tst_RecordRules::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("place");   // file, or host:port/database
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    QTest::newRow("file path") << "/var/lib/torvelin/lab.sqlite" << true << int(DatabaseConfig::SQLite)
                               << "/var/lib/torvelin/lab.sqlite" << "" << "";
    QTest::newRow("full url, escaped password")
        << "postgresql://ann:s%40cr%3Aet@db.lab:5433/springs" << true
        << int(DatabaseConfig::PostgreSQL) << "db.lab:5433/springs" << "ann" << "s@cr:et";
    QTest::newRow("short scheme, default port") << "postgres://bob@10.0.0.5/lab" << true
                                                << int(DatabaseConfig::PostgreSQL)
                                                << "10.0.0.5:5432/lab" << "bob" << "";
    QTest::newRow("no database") << "postgresql://bob@host/" << false << 0 << "" << "" << "";
    QTest::newRow("no host") << "postgresql:///springs" << false << 0 << "" << "" << "";
    QTest::newRow("port out of range") << "postgresql://bob@host:70000/lab" << false << 0 << ""
                                       << "" << "";
    QTest::newRow("empty") << "  " << false << 0 << "" << "" << "";
}

void tst_RecordRules::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    DatabaseConfig config;
    QCOMPARE(DatabaseConfig::parse(text, &config), valid);
    if (!valid)
        return;
    QFETCH(int, engine);
    QFETCH(QString, place);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QCOMPARE(int(config.engine), engine);
    if (config.engine == DatabaseConfig::SQLite)
        QCOMPARE(config.sqlitePath, place);
    else
        QCOMPARE(QStringLiteral("%1:%2/%3").arg(config.host).arg(config.port).arg(config.database), place);
    QCOMPARE(config.user, user);
    QCOMPARE(config.password, password);
}

void tst_RecordRules::environmentWins()
{
    qputenv("TORVELIN_DB", "postgresql://ann@db.lab/springs");
    const DatabaseConfig config = DatabaseConfig::current();
    qunsetenv("TORVELIN_DB");
    QVERIFY(DatabaseConfig::fromEnvironment() == false);
    QCOMPARE(int(config.engine), int(DatabaseConfig::PostgreSQL));
    QCOMPARE(config.database, QStringLiteral("springs"));
}

void tst_RecordRules::nextSerialNumber_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("next");
    QTest::newRow("plain number") << "7" << "8";
    QTest::newRow("width kept") << "S-0099" << "S-0100";
    QTest::newRow("all nines grow") << "99" << "100";
    QTest::newRow("last digits, suffix kept") << "A12-B07x" << "A12-B08x";
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << "100000000000000000000";
    QTest::newRow("no digits") << "ABC" << "ABC";
    QTest::newRow("empty") << "" << "";
}

void tst_RecordRules::nextSerialNumber()
{
    QFETCH(QString, serial);
    QFETCH(QString, next);
    QCOMPARE(SerialNumber::next(serial), next);
}

QTEST_GUILESS_MAIN(tst_RecordRules)
#include "tst_recordrules.moc"
