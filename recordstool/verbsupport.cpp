#include "recordstool/verbsupport.h"

#include "recordstool/recordstool.h"
#include "records/databaseconfig.h"
#include "records/recordsdatabase.h"

#include <QDate>
#include <QFileInfo>
#include <QIODevice>

namespace VerbSupport {

namespace {
const char Connection[] = "torvelin-records";
const char DateFormat[] = "yyyy-MM-dd";

QDate dateOf(const QString &text)
{
    return QDate::fromString(text, QLatin1String(DateFormat));
}
} // namespace

void print(QIODevice *device, const QString &text)
{
    device->write(text.toUtf8());
    if (!text.endsWith(QLatin1Char('\n')))
        device->write("\n");
}

int runAction(const QStringList &arguments, QIODevice *out, QIODevice *err,
              std::initializer_list<Action> actions)
{
    const QString verb = arguments.value(0) + QLatin1Char(' ') + arguments.value(1);
    const QString action = arguments.value(2);
    QStringList names;
    for (const Action &candidate : actions) {
        names << QLatin1String(candidate.name);
        if (action == QLatin1String(candidate.name)) {
            return candidate.run(QStringList{arguments.value(0), arguments.value(1) + QLatin1Char(' ') + action}
                                     + arguments.mid(3),
                                 out, err);
        }
    }
    const QString usage = VerbParser::tr("Usage: %1 %2 [OPTIONS]\n%1 ACTION --help describes one.")
                              .arg(verb, names.join(QLatin1Char('|')));
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        print(out, usage);
        return RecordsTool::Success;
    }
    print(err, usage);
    return RecordsTool::UsageError;
}

VerbParser::VerbParser(const QStringList &arguments, const QString &description)
    : m_arguments(arguments.mid(1)),
      m_command(arguments.value(0, QStringLiteral("torvelin-records")) + QLatin1Char(' ')
                + arguments.value(1)),
      m_help(m_parser.addHelpOption())
{
    m_parser.setApplicationDescription(description);
}

void VerbParser::addDatabaseOption()
{
    m_parser.addOption({QStringLiteral("db"),
                        tr("The records: a file path (SQLite) or "
                           "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME"
                           "[?sslmode=MODE&sslrootcert=FILE], as TORVELIN_DB takes."),
                        tr("URL")});
}

void VerbParser::addFilterOptions()
{
    m_hasFilter = true;
    m_parser.addOptions({
        {QStringLiteral("part"), tr("Part number (exact)."), tr("PART")},
        {QStringLiteral("batch"), tr("Batch (exact)."), tr("BATCH")},
        {QStringLiteral("from"), tr("First day, local time (yyyy-MM-dd)."), tr("DATE")},
        {QStringLiteral("to"), tr("Last day, local time (yyyy-MM-dd), included."), tr("DATE")},
    });
}

bool VerbParser::parse(QIODevice *out, QIODevice *err, const QStringList &required, int *exitCode)
{
    // The verb's own name stands where the parser expects the program's.
    if (!m_parser.parse(m_arguments)) {
        print(err, QStringLiteral("%1: %2").arg(m_command, m_parser.errorText()));
        *exitCode = RecordsTool::UsageError;
        return false;
    }
    if (m_parser.isSet(m_help)) {
        // The usage line names the program alone; a verb's names both.
        const QString program = m_command.section(QLatin1Char(' '), 0, 0);
        QString help = m_parser.helpText();
        help.replace(program + QLatin1String(" ["), m_command + QLatin1String(" ["));
        print(out, help);
        *exitCode = RecordsTool::Success;
        return false;
    }
    QStringList problems;
    for (const QString &name : required) {
        if (m_parser.value(name).trimmed().isEmpty())
            problems << tr("--%1 is needed.").arg(name);
    }
    if (m_hasFilter) {
        for (const QString &name : {QStringLiteral("from"), QStringLiteral("to")}) {
            if (m_parser.isSet(name) && !dateOf(m_parser.value(name)).isValid())
                problems << tr("--%1 takes a date as yyyy-MM-dd, not \"%2\".")
                                .arg(name, m_parser.value(name));
        }
    }
    if (!m_parser.positionalArguments().isEmpty())
        problems << tr("Unexpected argument \"%1\".").arg(m_parser.positionalArguments().first());
    if (!problems.isEmpty()) {
        print(err, QStringLiteral("%1: %2").arg(m_command, problems.join(QLatin1Char(' '))));
        *exitCode = RecordsTool::UsageError;
        return false;
    }
    return true;
}

int VerbParser::refuse(QIODevice *err, const QString &why) const
{
    print(err, QStringLiteral("%1: %2").arg(m_command, why));
    return RecordsTool::Refused;
}

int VerbParser::usageError(QIODevice *err, const QString &why) const
{
    print(err, QStringLiteral("%1: %2").arg(m_command, why));
    return RecordsTool::UsageError;
}

HistoryFilter VerbParser::filter() const
{
    HistoryFilter filter;
    filter.partNumber = m_parser.value(QStringLiteral("part"));
    filter.batch = m_parser.value(QStringLiteral("batch"));
    filter.setDays(dateOf(m_parser.value(QStringLiteral("from"))),
                   dateOf(m_parser.value(QStringLiteral("to"))));
    return filter;
}

bool VerbParser::databaseConfig(DatabaseConfig *config, QString *error) const
{
    const QString url = m_parser.value(QStringLiteral("db"));
    if (DatabaseConfig::parse(url, config))
        return true;
    *error = tr("--db: \"%1\" is neither a file path nor a PostgreSQL URL.").arg(url);
    return false;
}

bool VerbParser::openDatabase(QSqlDatabase *db, QString *error) const
{
    DatabaseConfig config;
    if (!databaseConfig(&config, error))
        return false;
    // Reading a mistyped path would make an empty database there.
    if (config.engine == DatabaseConfig::SQLite && !QFileInfo::exists(config.sqlitePath)) {
        *error = tr("There is no database file %1.").arg(config.sqlitePath);
        return false;
    }
    if (!RecordsDatabase::open(config, QLatin1String(Connection), error))
        return false;
    *db = QSqlDatabase::database(QLatin1String(Connection), false);
    return true;
}

DatabaseGuard::~DatabaseGuard()
{
    RecordsDatabase::close(QLatin1String(Connection));
}

} // namespace VerbSupport
