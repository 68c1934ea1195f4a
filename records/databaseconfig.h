#pragma once

#include <QString>
#include <QStringList>

// Which database the records go to. Chosen, in this order, by the
// environment variable TORVELIN_DB, by the Records → Database dialog
// (QSettings group "Records"), or by default SQLite in the Data folder.
struct DatabaseConfig
{
    enum Engine { SQLite, PostgreSQL };

    Engine engine = SQLite;
    QString sqlitePath;
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    // Kept in the system's keyring (never in the settings), where there is
    // one: see canRememberPassword().
    bool rememberPassword = false;
    // TLS, as libpq takes it: empty leaves libpq's default (prefer), else
    // one of sslModes(). The root certificate is the CA a verify-ca or
    // verify-full connection checks the server's certificate against
    // (libpq's own default, ~/.postgresql/root.crt, when empty).
    QString sslMode;
    QString sslRootCert;
    // Why this configuration names no database at all (TORVELIN_DB set to
    // something that is neither a path nor a URL that parse() takes);
    // translated. Opening it fails with this reason: a mistyped variable
    // never sends the records quietly somewhere else.
    QString unusable;

    static constexpr int DefaultPostgresPort = 5432;

    // TORVELIN_DB's value: a file path for SQLite, or
    // postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME[?sslmode=…&sslrootcert=…].
    // False for a URL that names no host or database, a parameter other
    // than those two (a mistyped sslmode must not quietly connect in the
    // clear), an sslmode libpq does not know, or an empty text.
    static bool parse(const QString &text, DatabaseConfig *config);

    // The configuration in force now: TORVELIN_DB when it is set (an
    // unusable one when it cannot be read), else the stored choice, else
    // SQLite at defaultSqlitePath().
    static DatabaseConfig current();
    // Whether TORVELIN_DB decides (the dialog then only shows it), readable
    // or not.
    static bool fromEnvironment();
    // Translated, empty when TORVELIN_DB is unset or readable.
    static QString environmentError();
    static DatabaseConfig stored();
    // Stores the choice; the password goes to the system's keyring when the
    // operator asked to remember it, and is kept for this run only (every
    // thread's connections use it) otherwise or where there is no keyring.
    void store() const;
    // The password part of store() alone, for TORVELIN_DB's login too: this
    // run's connections use the password, and the keyring keeps it when
    // rememberPassword is set (else forgets one kept before).
    void keepPassword() const;
    // Forgets the password of this run (one the server refused); the next
    // stored() asks the keyring again.
    static void forgetRunPassword();
    // Whether a password can be remembered on this computer; *why
    // (translated) says why not.
    static bool canRememberPassword(QString *why = nullptr);

    // torvelin.sqlite in the Data folder.
    static QString defaultSqlitePath();
    // libpq's sslmode values, weakest first.
    static QStringList sslModes();
    // The Qt SQL driver's name.
    QString driverName() const;
    // For messages and the dialog: engine and place, never the password.
    QString description() const;
    // Equal databases, for deciding whether a connection must be reopened.
    bool sameDatabase(const DatabaseConfig &other) const;
    // The same database, whatever password reaches it: the rows written
    // through one are there for the other.
    bool samePlace(const DatabaseConfig &other) const;
};
