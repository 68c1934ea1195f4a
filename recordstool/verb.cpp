#include "recordstool/verb.h"

#include "recordstool/recordstool.h"

#include <QIODevice>

namespace RecordsTool {

namespace {
const char ProgramName[] = "torvelin-records";
}

void Io::say(const QString &line) const
{
    out->write(line.toLocal8Bit());
    out->write("\n");
}

void Io::complain(const QString &line) const
{
    err->write(QStringLiteral("%1: %2\n").arg(QLatin1String(ProgramName), line).toLocal8Bit());
}

VerbOptions::VerbOptions(const QString &verb, const QString &description)
    : m_verb(verb)
    , m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, tr("Shows this help."))
    , m_database(QStringLiteral("db"),
                 tr("The records database: a file path (SQLite) or "
                    "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME[?sslmode=…]. Without it, "
                    "TORVELIN_DB, then the database chosen in Records > Database."),
                 tr("URL|FILE"))
{
    m_parser.setApplicationDescription(description);
    m_parser.addOption(m_help);
}

void VerbOptions::addDatabaseOption()
{
    m_parser.addOption(m_database);
    m_hasDatabase = true;
}

bool VerbOptions::parse(const QStringList &arguments, const Io &io, int *exitCode)
{
    // The parser takes the first argument for the program's name.
    if (!m_parser.parse(QStringList{QLatin1String(ProgramName)} + arguments.mid(1))) {
        io.complain(QStringLiteral("%1: %2").arg(m_verb, m_parser.errorText()));
        io.complain(tr("Try '%1 %2 --help'.").arg(QLatin1String(ProgramName), m_verb));
        *exitCode = UsageError;
        return false;
    }
    if (m_parser.isSet(m_help)) {
        QString help = m_parser.helpText();
        // "Usage: torvelin-records [options]" names the verb too.
        help.replace(QStringLiteral("%1 [options]").arg(QLatin1String(ProgramName)),
                     QStringLiteral("%1 %2 [options]").arg(QLatin1String(ProgramName), m_verb));
        io.out->write(help.toLocal8Bit());
        *exitCode = Success;
        return false;
    }
    return true;
}

bool VerbOptions::database(DatabaseConfig *config, const Io &io) const
{
    if (!m_hasDatabase || !m_parser.isSet(m_database)) {
        *config = DatabaseConfig::current();
        return true;
    }
    if (!DatabaseConfig::parse(m_parser.value(m_database), config)) {
        io.complain(tr("--db: not a file path nor a postgresql:// address: %1")
                        .arg(m_parser.value(m_database)));
        return false;
    }
    return true;
}

} // namespace RecordsTool
