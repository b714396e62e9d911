/*
 * Finds the Qt classes and standard names that a source uses without including a header that
 * provides them. LibraryNames is built once from the Qt include folders. It maps each class-named
 * header to the file that declares the class, and each such file to the files of its public Qt
 * bases. Given turns a set of include lines into the files they provide. Needed turns source text
 * into the files it uses, and MissingIncludes reports the ones Given lacks.
 */
#include "UsedNames.h"
#include "Tokens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The standard names the rule knows, by the header that declares them.
const QHash<QString, QString> &StandardNames()
{
    // Inverted once, on the first call, into name to header, so vector looks up <vector>.
    static const QHash<QString, QString> names = [] {
        const QList<std::pair<QString, QStringList>> table{
            {"<algorithm>",
             {"sort", "stable_sort", "find", "find_if", "any_of", "all_of", "none_of", "count_if", "remove_if",
              "min", "max", "clamp", "transform", "min_element", "max_element", "lower_bound", "upper_bound"}},
            {"<array>", {"array"}},
            {"<atomic>", {"atomic"}},
            {"<chrono>", {"chrono"}},
            {"<deque>", {"deque"}},
            {"<filesystem>", {"filesystem"}},
            {"<functional>", {"function"}},
            {"<limits>", {"numeric_limits"}},
            {"<map>", {"map", "multimap"}},
            {"<memory>", {"unique_ptr", "make_unique", "shared_ptr", "make_shared", "weak_ptr"}},
            {"<mutex>", {"mutex", "lock_guard", "unique_lock", "scoped_lock"}},
            {"<numeric>", {"accumulate", "iota"}},
            {"<optional>", {"optional", "nullopt"}},
            {"<set>", {"set", "multiset"}},
            {"<span>", {"span"}},
            {"<stdexcept>", {"runtime_error", "logic_error", "invalid_argument", "out_of_range"}},
            {"<string>", {"string", "to_string"}},
            {"<string_view>", {"string_view"}},
            {"<thread>", {"thread"}},
            {"<tuple>", {"tuple", "tie", "make_tuple"}},
            {"<unordered_map>", {"unordered_map"}},
            {"<unordered_set>", {"unordered_set"}},
            {"<variant>", {"variant", "holds_alternative", "get_if"}},
            {"<vector>", {"vector"}},
        };
        QHash<QString, QString> byName;
        for (const auto &[header, names] : table) {
            for (const QString &name : names)
                byName.insert(name, header);
        }
        return byName;
    }();
    return names;
}

} // namespace

LibraryNames::LibraryNames(const QStringList &qtDirs)
{
    static const QRegularExpression target(QStringLiteral("#include \"([^\"]+)\""));
    static const QRegularExpression derived(
        QStringLiteral("^class\\s+(?:Q_\\w+_EXPORT\\s+)?Q\\w+\\b([^{;]*)\\{"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression base(QStringLiteral("public\\s+(Q[A-Z]\\w*)"));
    QHash<QString, QString> texts; // by Qt file
    for (const QString &dir : qtDirs) {
        // Names come sorted and a name already recorded is skipped, so the first folder in qtDirs
        // that has a header wins. Names whose second letter is not upper case are skipped.
        for (const QString &name : QDir(dir).entryList({"Q*"}, QDir::Files, QDir::Name)) {
            if (name.size() < 2 || !name[1].isUpper() || m_qtClasses.contains(name))
                continue;
            QFile header(dir + '/' + name);
            const QString text = header.open(QIODevice::ReadOnly) ? QString::fromUtf8(header.readAll()) : QString();
            const QRegularExpressionMatch match = target.match(text);
            // A header that forwards with #include "..." resolves to the canonical path of the
            // file it names. Each real file's text is read once and cached in texts.
            const QString file = match.hasMatch() ? QFileInfo(dir + '/' + match.captured(1)).canonicalFilePath() : name;
            if (!texts.contains(file)) {
                QFile real(file);
                texts.insert(file, real.open(QIODevice::ReadOnly) ? QString::fromUtf8(real.readAll()) : QString());
            }
            // A name that the real file defines as a macro is left out of m_qtClasses.
            if (!QRegularExpression("#\\s*define\\s+" + name + "\\b").match(texts[file]).hasMatch())
                m_qtClasses.insert(name, file);
        }
    }
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        // For each class at a line start, the text between its name and '{' is searched for public
        // Q bases. Each base known in m_qtClasses records its file under this one, once and never
        // the file itself. For example, class QB : public QA makes QB's file give QA's.
        for (auto classes = derived.globalMatch(it.value()); classes.hasNext();) {
            for (auto bases = base.globalMatch(classes.next().captured(1)); bases.hasNext();) {
                const QString file = m_qtClasses.value(bases.next().captured(1));
                if (!file.isEmpty() && file != it.key() && !m_bases[it.key()].contains(file))
                    m_bases[it.key()] << file;
            }
        }
    }
}

QString LibraryNames::Key(const QString &line) const
{
    // Only angle-bracket lines have a key; a quoted line gives an empty key, which Given drops.
    if (!line.startsWith('<'))
        return {};
    const QString spelling = line.mid(1, line.size() - 2);
    const QString name = spelling.section('/', -1);
    const auto qt = m_qtClasses.constFind(name);
    // A Qt class header keys to its declaring file when spelled bare or with one folder, so
    // <QString> and <QtCore/QString> share a key. Any other angle line keys to itself, which
    // matches the header values of StandardNames.
    if (qt != m_qtClasses.constEnd() && (spelling == name || spelling.count('/') == 1))
        return *qt;
    return line;
}

QSet<QString> LibraryNames::Given(const QSet<QString> &lines) const
{
    QSet<QString> given;
    QStringList pending;
    for (const QString &line : lines)
        pending << Key(line);
    // Follows the base links until nothing new is found; the given check stops repeats and cycles.
    while (!pending.isEmpty()) {
        const QString key = pending.takeLast();
        if (!key.isEmpty() && !given.contains(key)) {
            given.insert(key);
            pending << m_bases.value(key);
        }
    }
    return given;
}

QMap<QString, QString> LibraryNames::Needed(const QString &text) const
{
    const QList<Token> tokens = Tokens(text);
    QSet<QString> declared;
    for (qsizetype t = 1; t + 1 < tokens.size(); ++t) {
        // A name between class or struct and ';' is forward-declared, and its plain uses do not
        // demand its header.
        if ((tokens[t - 1].text == "class" || tokens[t - 1].text == "struct") && tokens[t + 1].text == ";")
            declared.insert(tokens[t].text);
    }
    static const QRegularExpression qtName(QStringLiteral("^Q[A-Z]\\w*$"));
    QMap<QString, QString> needed;
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        const Token &token = tokens[t];
        // Members reached through . or -> never count.
        if (!token.word || (t > 0 && (tokens[t - 1].text == "." || tokens[t - 1].text == "->")))
            continue;
        const bool member = t > 0 && tokens[t - 1].text == "::";
        if (!member && !declared.contains(token.text)) {
            const auto qt = m_qtClasses.constFind(token.text);
            // Only the first use of each file is kept, as the spelling reported. qtName leaves out
            // entries not shaped like Q followed by a capital.
            if (qt != m_qtClasses.constEnd() && qtName.match(token.text).hasMatch() && !needed.contains(*qt))
                needed.insert(*qt, token.text);
        } else if (member && t > 1 && tokens[t - 2].text == "std" && (t < 3 || tokens[t - 3].text != "::")) {
            const auto standard = StandardNames().constFind(token.text);
            if (standard != StandardNames().constEnd() && !needed.contains(*standard))
                needed.insert(*standard, "std::" + token.text);
        }
    }
    return needed;
}

QStringList QtHeaderDirs(const QStringList &dirs)
{
    static const QRegularExpression module(QStringLiteral("/Qt[A-Za-z]+$"));
    QStringList found;
    for (const QString &dir : dirs) {
        // Keeps folders whose last component is Qt followed by letters, drops any path with a
        // digits.digits component, and keeps each folder once, in its first place.
        if (module.match(dir).hasMatch() && !dir.contains(QRegularExpression("/\\d+\\.\\d+")) && !found.contains(dir))
            found << dir;
    }
    return found;
}

QStringList MissingIncludes(const QString &file, const QString &text, const QSet<QString> &included,
                            const LibraryNames &names)
{
    const QSet<QString> provided = names.Given(included);
    QStringList missing;
    const QMap<QString, QString> needed = names.Needed(text);
    for (auto it = needed.constBegin(); it != needed.constEnd(); ++it) {
        if (!provided.contains(it.key()))
            missing << QStringLiteral("%1 uses %2 without #include %3")
                           .arg(file, it.value(), it.key().startsWith('<') ? it.key() : '<' + it.value() + '>');
    }
    return missing;
}
