#pragma once

#include "records/databaseconfig.h"
#include "records/historyfilter.h"
#include "recordstool/verb.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QIODevice;

// What the verbs of torvelin-records share: printing, their parser with
// --help, the database option and the filter's options.
namespace VerbSupport {

void print(QIODevice *device, const QString &text);

// A verb with actions ("program add", "program list"): runs the action the
// third argument names, as a verb of its own named by both words.
struct Action
{
    const char *name;
    VerbRun run;
};
int runAction(const QStringList &arguments, QIODevice *out, QIODevice *err,
              std::initializer_list<Action> actions);

class VerbParser
{
    Q_DECLARE_TR_FUNCTIONS(VerbParser)

public:
    VerbParser(const QStringList &arguments, const QString &description);

    // --db URL: a file path (SQLite) or postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME.
    void addDatabaseOption();
    // --part, --batch, --from DATE, --to DATE (local days, both included).
    void addFilterOptions();
    QCommandLineParser &parser() { return m_parser; }

    // False when the verb is done already: --help printed (*exitCode
    // Success) or the arguments are wrong (the reason printed, UsageError).
    // `required` names options that must be given.
    bool parse(QIODevice *out, QIODevice *err, const QStringList &required, int *exitCode);
    // For messages: "torvelin-records export".
    QString command() const { return m_command; }
    // Print "torvelin-records export: why" on standard error and return
    // the exit code: refused or failed, or a usage error.
    int refuse(QIODevice *err, const QString &why) const;
    int usageError(QIODevice *err, const QString &why) const;

    // The filter from --part … --to; parse() has checked the dates.
    HistoryFilter filter() const;
    // Opens --db for this run (RecordsGuard closes it); false with the reason.
    bool openDatabase(QSqlDatabase *db, QString *error) const;
    // What --db names, unopened; false with the reason when it cannot be read.
    bool databaseConfig(DatabaseConfig *config, QString *error) const;

private:
    QStringList m_arguments;
    QString m_command;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    bool m_hasFilter = false;
};

// Closes the run's connection when the verb returns.
class DatabaseGuard
{
public:
    DatabaseGuard() = default;
    ~DatabaseGuard();
    DatabaseGuard(const DatabaseGuard &) = delete;
    DatabaseGuard &operator=(const DatabaseGuard &) = delete;
};

} // namespace VerbSupport
