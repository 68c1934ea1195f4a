// Which database TORVELIN_DB names; how a serial number counts up; what a
// record keeps of an evaluation.
#include "records/databaseconfig.h"
#include "records/evaluationrecord.h"
#include "records/recordsdatabase.h"
#include "records/serialnumber.h"
#include "records/writerefusal.h"

#include <QtTest>

#include <QSqlError>

class tst_RecordRules : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void environmentWins();
    void unreadableEnvironmentRecordsNowhere();
    void nextSerialNumber_data();
    void nextSerialNumber();
    void evaluationKeepsPointNumbersAndProgram();
    void refusalOrFailure_data();
    void refusalOrFailure();
};

void tst_RecordRules::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("place");   // file, or host:port/database
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("tls");   // sslmode and root certificate

    QTest::newRow("file path") << "/var/lib/torvelin/lab.sqlite" << true << int(DatabaseConfig::SQLite)
                               << "/var/lib/torvelin/lab.sqlite" << "" << "" << "";
    QTest::newRow("full url, escaped password")
        << "postgresql://ann:s%40cr%3Aet@db.lab:5433/springs" << true
        << int(DatabaseConfig::PostgreSQL) << "db.lab:5433/springs" << "ann" << "s@cr:et" << "";
    QTest::newRow("short scheme, default port") << "postgres://bob@10.0.0.5/lab" << true
                                                << int(DatabaseConfig::PostgreSQL)
                                                << "10.0.0.5:5432/lab" << "bob" << "" << "";
    QTest::newRow("sslmode and root certificate")
        << "postgresql://bob@db.lab/lab?sslmode=verify-full&sslrootcert=/etc/lab/ca%20root.crt" << true
        << int(DatabaseConfig::PostgreSQL) << "db.lab:5432/lab" << "bob" << "" << "verify-full /etc/lab/ca root.crt";
    QTest::newRow("sslmode libpq does not know") << "postgresql://bob@db.lab/lab?sslmode=always" << false << 0
                                                 << "" << "" << "" << "";
    QTest::newRow("mistyped parameter") << "postgresql://bob@db.lab/lab?sslmod=require" << false << 0 << "" << ""
                                        << "" << "";
    QTest::newRow("no database") << "postgresql://bob@host/" << false << 0 << "" << "" << "" << "";
    QTest::newRow("no host") << "postgresql:///springs" << false << 0 << "" << "" << "" << "";
    QTest::newRow("port out of range") << "postgresql://bob@host:70000/lab" << false << 0 << ""
                                       << "" << "" << "";
    QTest::newRow("empty") << "  " << false << 0 << "" << "" << "" << "";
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
    QFETCH(QString, tls);
    QCOMPARE(QStringLiteral("%1 %2").arg(config.sslMode, config.sslRootCert).trimmed(), tls);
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

void tst_RecordRules::unreadableEnvironmentRecordsNowhere()
{
    // A mistyped variable must not send the records to the stored choice.
    qputenv("TORVELIN_DB", "postgresql://ann:secret@db.lab/springs?sslmod=require");
    const DatabaseConfig config = DatabaseConfig::current();
    const QString error = DatabaseConfig::environmentError();
    const bool decides = DatabaseConfig::fromEnvironment();
    QString why;
    const bool opened = RecordsDatabase::open(config, QStringLiteral("unreadable"), &why);
    qunsetenv("TORVELIN_DB");
    QVERIFY(decides);
    QVERIFY(!opened);
    QVERIFY(error.contains(QStringLiteral("TORVELIN_DB")));
    QCOMPARE(why, error);
    QVERIFY2(!error.contains(QStringLiteral("secret")), "the message repeats the password");
    QVERIFY(DatabaseConfig::environmentError().isEmpty());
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

void tst_RecordRules::evaluationKeepsPointNumbersAndProgram()
{
    // A 5 N/mm spring to 10 mm; point 2 is an empty slot, point 4 lies
    // beyond the stroke.
    TestCurves curves;
    for (int i = 0; i <= 10; ++i)
        curves.add(TestCurves::Forward, i, 5.0 * i);
    TestProgram program;
    program.number = 4;
    program.points = {{2, 10, 9, 11, 0, {}}, {0, 0, 0, 0, 0, {}}, {8, 40, 41, 45, 0, {}}, {12, 60, 55, 65, 0, {}}};
    const EvaluationRecord record =
        EvaluationRecords::of(SpringEvaluation::evaluate(curves, program), program);
    QVERIFY(record.judged);
    QCOMPARE(record.programNumber, 4);
    QCOMPARE(record.verdict, QStringLiteral("fail"));
    QCOMPARE(record.points.size(), 3);
    QCOMPARE(record.points.at(1).pointNo, 3);
    QCOMPARE(record.points.at(1).verdict, QStringLiteral("fail"));
    QCOMPARE(*record.points.at(1).force, 40.0);
    QCOMPARE(record.points.at(2).verdict, QStringLiteral("not reached"));
    QVERIFY(!record.points.at(2).force);
    QCOMPARE(record.rates.size(), 2);
    QCOMPARE(record.rates.at(0).fromPoint, 1);
    QCOMPARE(record.rates.at(0).toPoint, 3);
    QCOMPARE(*record.rates.at(0).rate, 5.0);
    QVERIFY(!record.rates.at(1).rate);
    QVERIFY(record.programJson.contains(QStringLiteral("\"number\"")));
}

void tst_RecordRules::refusalOrFailure_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("refused");
    QTest::newRow("pg unique") << true << "23505" << true;
    QTest::newRow("pg out of range") << true << "22003" << true;
    QTest::newRow("pg row policy") << true << "42501" << true;
    QTest::newRow("pg trigger") << true << "P0001" << true;
    QTest::newRow("pg connection lost") << true << "08006" << false;
    QTest::newRow("pg disk full") << true << "53100" << false;
    QTest::newRow("pg statement timeout") << true << "57014" << false;
    QTest::newRow("pg serialization") << true << "40001" << false;
    QTest::newRow("pg no code") << true << "" << false;
    QTest::newRow("sqlite constraint") << false << "19" << true;
    QTest::newRow("sqlite unique, extended") << false << "2067" << true;
    QTest::newRow("sqlite full") << false << "13" << false;
    QTest::newRow("sqlite busy") << false << "5" << false;
    QTest::newRow("sqlite i/o") << false << "10" << false;
}

void tst_RecordRules::refusalOrFailure()
{
    QFETCH(bool, postgres);
    QFETCH(QString, code);
    QFETCH(bool, refused);
    const QSqlError error(QStringLiteral("driver"), QStringLiteral("database"), QSqlError::StatementError, code);
    QCOMPARE(WriteRefusal::refusesTheRows(postgres, error), refused);
}

QTEST_GUILESS_MAIN(tst_RecordRules)
#include "tst_recordrules.moc"
