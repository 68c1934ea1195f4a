#include "records/databaseconfig.h"

#include "keyring/keyring.h"

#include "settings/applocations.h"
#include "settings/usersettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace {

const char EnvironmentVariable[] = "TORVELIN_DB";
const char Group[] = "Records";
const char DefaultFileName[] = "torvelin.sqlite";
const char SslModeParameter[] = "sslmode";
const char SslRootCertParameter[] = "sslrootcert";

// The password of this run: typed, or read from the keyring once (every
// reader asks for the configuration, the keyring should be asked once).
QMutex sessionPasswordMutex;
QString sessionPassword;
QString sessionPasswordKey;   // whose it is; empty when none is known

// A password is remembered per login and server.
QString keyringKey(const DatabaseConfig &config)
{
    return QStringLiteral("records/postgresql/%1@%2:%3/%4")
        .arg(config.user, config.host)
        .arg(config.port)
        .arg(config.database);
}

// Settings written before passwords went to the keyring held it in plain
// text: it moves to the keyring where there is one, and out of the file
// in any case (then it is asked for again at the next start).
QString takePlainPassword(QSettings &settings)
{
    const QString key = QStringLiteral("password");
    if (!settings.contains(key))
        return QString();
    const QString plain = settings.value(key).toString();
    settings.remove(key);
    return plain;
}

// The password of this run for the login under `key`; the keyring is asked
// once when `askKeyring` and nothing is known yet (what it answers,
// nothing included, stands for the run).
QString runPassword(const QString &key, bool askKeyring)
{
    QMutexLocker locker(&sessionPasswordMutex);
    if (sessionPasswordKey != key && askKeyring) {
        // The keyring is asked without the lock held: its answer is waited
        // for in an event loop, where this thread may come here again.
        locker.unlock();
        QString password;
        bool found = false;
        if (!Keyring::instance().read(key, &password, &found, nullptr))
            password.clear();
        locker.relock();
        sessionPassword = password;
        sessionPasswordKey = key;
    }
    return sessionPasswordKey == key ? sessionPassword : QString();
}

void setRunPassword(const QString &key, const QString &password)
{
    QMutexLocker locker(&sessionPasswordMutex);
    sessionPassword = password;
    sessionPasswordKey = key;
}

} // namespace

bool DatabaseConfig::parse(const QString &text, DatabaseConfig *config)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    DatabaseConfig parsed;
    const bool isUrl = trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
                       || trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
    if (!isUrl) {
        parsed.engine = SQLite;
        parsed.sqlitePath = QDir::cleanPath(QDir::fromNativeSeparators(trimmed));
        *config = parsed;
        return true;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    parsed.engine = PostgreSQL;
    parsed.host = url.host(QUrl::FullyDecoded);
    parsed.port = url.port(DefaultPostgresPort);
    parsed.user = url.userName(QUrl::FullyDecoded);
    parsed.password = url.password(QUrl::FullyDecoded);
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    parsed.database = path;
    const auto parameters = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &parameter : parameters) {
        if (parameter.first == QLatin1String(SslModeParameter) && sslModes().contains(parameter.second))
            parsed.sslMode = parameter.second;
        else if (parameter.first == QLatin1String(SslRootCertParameter) && !parameter.second.isEmpty())
            parsed.sslRootCert = QDir::cleanPath(QDir::fromNativeSeparators(parameter.second));
        else
            return false;
    }
    if (parsed.host.isEmpty() || parsed.database.isEmpty() || parsed.database.contains(QLatin1Char('/'))
        || parsed.port <= 0 || parsed.port > 65535)
        return false;
    *config = parsed;
    return true;
}

bool DatabaseConfig::fromEnvironment()
{
    return !qEnvironmentVariable(EnvironmentVariable).trimmed().isEmpty();
}

QString DatabaseConfig::environmentError()
{
    DatabaseConfig ignored;
    if (!fromEnvironment() || parse(qEnvironmentVariable(EnvironmentVariable), &ignored))
        return QString();
    // The value is not repeated: it may hold a password.
    return QCoreApplication::translate(
        "DatabaseConfig",
        "The environment variable TORVELIN_DB cannot be read: it must be a file path or "
        "postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE[?sslmode=...&sslrootcert=...]. "
        "No test is recorded until it is corrected.");
}

DatabaseConfig DatabaseConfig::current()
{
    if (!fromEnvironment())
        return stored();
    DatabaseConfig config;
    if (!parse(qEnvironmentVariable(EnvironmentVariable), &config)) {
        config.unusable = environmentError();
    } else if (config.engine == PostgreSQL) {
        // One typed this run wins over the address's, which the server
        // refused; the keyring is asked only when the address has none.
        const QString typed = runPassword(keyringKey(config), config.password.isEmpty() && canRememberPassword());
        if (!typed.isEmpty())
            config.password = typed;
    }
    return config;
}

DatabaseConfig DatabaseConfig::stored()
{
    QSettings settings = TorvelinSettings::open();
    settings.beginGroup(QLatin1String(Group));
    DatabaseConfig config;
    const QString engine = settings.value(QStringLiteral("engine")).toString();
    config.engine = engine == QLatin1String("postgresql") ? PostgreSQL : SQLite;
    config.sqlitePath = settings.value(QStringLiteral("sqlitePath")).toString();
    if (config.sqlitePath.isEmpty())
        config.sqlitePath = defaultSqlitePath();
    config.host = settings.value(QStringLiteral("host")).toString();
    config.port = settings.value(QStringLiteral("port"), DefaultPostgresPort).toInt();
    config.database = settings.value(QStringLiteral("database")).toString();
    config.user = settings.value(QStringLiteral("user")).toString();
    config.sslMode = settings.value(QLatin1String(SslModeParameter)).toString();
    if (!sslModes().contains(config.sslMode))
        config.sslMode.clear();
    config.sslRootCert = settings.value(QLatin1String(SslRootCertParameter)).toString();
    config.rememberPassword = settings.value(QStringLiteral("rememberPassword"), false).toBool();
    const QString plain = takePlainPassword(settings);
    if (config.rememberPassword && !canRememberPassword())
        config.rememberPassword = false;
    const QString key = keyringKey(config);
    if (!plain.isEmpty()) {
        if (config.rememberPassword)
            Keyring::instance().write(key, plain, nullptr);
        setRunPassword(key, plain);
    }
    config.password = runPassword(key, config.rememberPassword);
    return config;
}

void DatabaseConfig::store() const
{
    QSettings settings = TorvelinSettings::open();
    settings.beginGroup(QLatin1String(Group));
    settings.setValue(QStringLiteral("engine"),
                      engine == PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
    // The default place is not written down, so that it follows the Data
    // folder wherever that is.
    if (sqlitePath == defaultSqlitePath())
        settings.remove(QStringLiteral("sqlitePath"));
    else
        settings.setValue(QStringLiteral("sqlitePath"), sqlitePath);
    settings.setValue(QStringLiteral("host"), host);
    settings.setValue(QStringLiteral("port"), port);
    settings.setValue(QStringLiteral("database"), database);
    settings.setValue(QStringLiteral("user"), user);
    settings.setValue(QLatin1String(SslModeParameter), sslMode);
    settings.setValue(QLatin1String(SslRootCertParameter), sslRootCert);
    settings.setValue(QStringLiteral("rememberPassword"),
                      rememberPassword && engine == PostgreSQL && canRememberPassword());
    settings.remove(QStringLiteral("password"));
    keepPassword();
}

void DatabaseConfig::keepPassword() const
{
    const QString key = keyringKey(*this);
    if (rememberPassword && engine == PostgreSQL && canRememberPassword())
        Keyring::instance().write(key, password, nullptr);
    else if (engine == PostgreSQL)
        Keyring::instance().remove(key, nullptr);
    setRunPassword(key, password);
}

void DatabaseConfig::forgetRunPassword()
{
    QMutexLocker locker(&sessionPasswordMutex);
    sessionPassword.clear();
    sessionPasswordKey.clear();
}

bool DatabaseConfig::canRememberPassword(QString *why)
{
    return Keyring::instance().available(why);
}

QString DatabaseConfig::defaultSqlitePath()
{
    return AppLocations::dataDirectory() + QLatin1Char('/') + QLatin1String(DefaultFileName);
}

QStringList DatabaseConfig::sslModes()
{
    return {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
            QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
}

QString DatabaseConfig::driverName() const
{
    return engine == PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

QString DatabaseConfig::description() const
{
    if (!unusable.isEmpty())
        return QLatin1String(EnvironmentVariable);
    if (engine == SQLite)
        return QStringLiteral("SQLite %1").arg(QDir::toNativeSeparators(sqlitePath));
    const QString place = QStringLiteral("PostgreSQL %1@%2:%3/%4").arg(user, host).arg(port).arg(database);
    return sslMode.isEmpty() ? place : place + QStringLiteral(" (sslmode %1)").arg(sslMode);
}

bool DatabaseConfig::sameDatabase(const DatabaseConfig &other) const
{
    return samePlace(other) && password == other.password && sslMode == other.sslMode
           && sslRootCert == other.sslRootCert;
}

bool DatabaseConfig::samePlace(const DatabaseConfig &other) const
{
    if (engine != other.engine || unusable != other.unusable)
        return false;
    if (engine == SQLite)
        return sqlitePath == other.sqlitePath;
    return host == other.host && port == other.port && database == other.database && user == other.user;
}
