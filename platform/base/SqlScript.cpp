/*
 * Splits SQL script text into statements, runs them, and loads a source tree's database scripts in
 * a fixed order. splitSqlScript scans the text once, tracking quotes, block comments and the
 * current terminator, and pairs each statement with its first line. runSqlScript executes those
 * statements in order and stops at the first failure. databaseScriptFiles lists the schema,
 * migration and routine files, and loadDatabaseScripts runs each of them through runSqlScript. It
 * skips migrations whose number b_migraciones already holds, records each migration it runs, and
 * ends with one call to b_tras_carga.
 */
#include "platform/base/SqlScript.h"

#include "platform/base/Db.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gvb::db {

namespace {
// Only the line is upper-cased, so kw must be given in capitals. Leading blanks and tabs are
// skipped, and the keyword must end the line or be followed by whitespace, so "DELIMITERS" does
// not match.
bool startsWithKeyword(std::string_view line, std::string_view kw) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (line.size() - i < kw.size()) return false;
    for (size_t k = 0; k < kw.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(line[i + k])) != kw[k]) return false;
    return i + kw.size() == line.size() || std::isspace(static_cast<unsigned char>(line[i + kw.size()]));
}

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}
}  // namespace

std::vector<ScriptStatement> splitSqlScript(std::string_view script) {
    std::vector<ScriptStatement> out;
    std::string delimiter = ";";
    std::string current;
    // 0 while no character of the current statement, other than blanks or a block comment, has
    // been seen yet.
    int currentLine = 0;
    int line = 1;
    char quote = 0;          // ' " or ` while inside one
    bool blockComment = false;
    size_t pos = 0;

    auto flush = [&] {
        std::string t = trim(current);
        if (!t.empty()) out.push_back({std::move(t), currentLine});
        current.clear();
        currentLine = 0;
    };

    while (pos < script.size()) {
        // At the start of a line outside any quote or comment, a DELIMITER directive may stand.
        const bool lineStart = pos == 0 || script[pos - 1] == '\n';
        if (lineStart && !quote && !blockComment) {
            size_t eol = script.find('\n', pos);
            std::string_view l = script.substr(pos, eol == std::string_view::npos ? script.npos : eol - pos);
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            // A directive counts only when the statement gathered so far is blank, so such a line
            // in the middle of a statement stays part of it. The directive line and the blanks
            // gathered before it are dropped.
            if (startsWithKeyword(l, "DELIMITER") && trim(current).empty()) {
                // Only blanks and tabs come before the keyword, so the first D or d is its own.
                // The new terminator starts nine characters on, e.g. "DELIMITER $$" gives "$$". An
                // empty rest keeps the old terminator.
                std::string d = trim(l.substr(l.find_first_of("Dd") + 9));
                if (!d.empty()) delimiter = d;
                current.clear();
                pos = eol == std::string_view::npos ? script.size() : eol + 1;
                ++line;
                continue;
            }
        }
        const char c = script[pos];
        if (blockComment) {
            current += c;
            if (c == '*' && pos + 1 < script.size() && script[pos + 1] == '/') {
                current += '/';
                ++pos;
                blockComment = false;
            }
        } else if (quote) {
            current += c;
            // A backslash escapes the next character in ' and " strings, but not in back-ticked
            // names. An escaped newline still advances the line count.
            if (c == '\\' && quote != '`' && pos + 1 < script.size()) {
                current += script[++pos];
                if (script[pos] == '\n') ++line;
            } else if (c == quote) {
                // A doubled quote, as in 'it''s', stands for the quote itself and keeps the string
                // open.
                if (pos + 1 < script.size() && script[pos + 1] == quote) {
                    current += script[++pos];
                } else {
                    quote = 0;
                }
            }
        } else if (c == '\'' || c == '"' || c == '`') {
            // The opening quote never reaches the plain-character branch, so a statement that
            // starts with one takes its line here.
            if (!currentLine) currentLine = line;
            quote = c;
            current += c;
        } else if (c == '/' && pos + 1 < script.size() && script[pos + 1] == '*') {
            blockComment = true;
            current += "/*";
            ++pos;
        } else if ((c == '-' && script.substr(pos, 3) == "-- ") || (c == '-' && script.substr(pos, 3) == "--\n") ||
                   (c == '-' && script.substr(pos) == "--") || c == '#') {
            // The rest of the line is dropped from the statement. The newline is left for the next
            // pass, so the line count and the DELIMITER check at the next line's start still
            // happen.
            size_t eol = script.find('\n', pos);
            pos = eol == std::string_view::npos ? script.size() : eol;  // keep the newline itself
            continue;
        } else if (script.compare(pos, delimiter.size(), delimiter) == 0) {
            // The terminator is matched only outside quotes and comments, so a "$$" inside a
            // string does not end a routine body.
            flush();
            pos += delimiter.size();
            continue;
        } else {
            if (!currentLine && !std::isspace(static_cast<unsigned char>(c))) currentLine = line;
            current += c;
        }
        if (c == '\n') ++line;
        ++pos;
    }
    // A last statement with no terminator is still returned.
    flush();
    return out;
}

// Statements executed before a failing one stay executed. The error names the failing statement's
// first line.
bool runSqlScript(Connection& conn, std::string_view script, std::string* error) {
    for (const auto& st : splitSqlScript(script)) {
        if (!conn.execute(st.text)) {
            if (error)
                *error = "line " + std::to_string(st.line) + ": " + conn.lastError().message;
            return false;
        }
    }
    return true;
}

std::vector<std::string> databaseScriptFiles(const std::string& sourceDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    auto sqlFilesIn = [](const fs::path& dir) {
        std::vector<std::string> v;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return v;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".sql") v.push_back(e.path().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    const fs::path root(sourceDir);
    // Each folder is searched recursively and its files sorted by full path; a missing folder adds
    // nothing.
    for (auto& f : sqlFilesIn(root / "db" / "schema")) files.push_back(f);
    auto migrations = sqlFilesIn(root / "db" / "migrations");
    // A file whose name lacks leading digits and an underscore, or that sits in a subfolder, gets
    // 0 and is left out. The stable sort keeps path order among equal numbers.
    std::erase_if(migrations, [](const std::string& f) { return migrationNumber(f) == 0; });
    std::stable_sort(migrations.begin(), migrations.end(),
                     [](const std::string& a, const std::string& b) { return migrationNumber(a) < migrationNumber(b); });
    for (auto& f : migrations) files.push_back(f);
    for (const char* d : {"core", "network", "lotteries", "prizes", "sales", "accounts", "expenses", "othersys", "reports"})
        for (auto& f : sqlFilesIn(root / "db" / "routines" / d)) files.push_back(f);
    return files;
}

unsigned migrationNumber(const std::string& path) {
    const std::filesystem::path p(path);
    if (p.parent_path().filename() != "migrations") return 0;
    const std::string name = p.filename().string();
    unsigned n = 0;
    std::size_t i = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && i < 9) n = n * 10 + unsigned(name[i++] - '0');
    // At most nine digits are read, so n stays within unsigned. The digits must be followed by
    // '_', e.g. "0012_a.sql" gives 12, while "0012.sql" and "0000_a.sql" give 0.
    return (i > 0 && i < name.size() && name[i] == '_') ? n : 0;
}

bool loadDatabaseScripts(Connection& conn, const std::string& sourceDir, std::string* error) {
    for (const auto& file : databaseScriptFiles(sourceDir)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            if (error) *error = file + ": cannot be read";
            return false;
        }
        const unsigned n = migrationNumber(file);
        if (n != 0) {
            std::vector<ResultSet> rs;
            if (!conn.execute("SELECT COUNT(*) FROM b_migraciones WHERE numero = " + std::to_string(n), &rs)) {
                if (error) *error = file + ": " + conn.lastError().message;
                return false;
            }
            // The migration is skipped only when a count is present and is not "0"; an empty
            // result lets it run.
            if (!rs.empty() && !rs[0].rows.empty() && rs[0].rows[0][0] && *rs[0].rows[0][0] != "0") continue;
        }
        std::string err;
        if (!runSqlScript(conn, text.str(), &err)) {
            if (error) *error = file + ", " + err;
            return false;
        }
        // The number is recorded only after the whole script succeeded, so a failed migration runs
        // again on the next load.
        if (n != 0 && !conn.execute("INSERT INTO b_migraciones (numero, nombre) VALUES (" + std::to_string(n) + ", " +
                                    conn.quote(std::filesystem::path(file).filename().string()) + ")")) {
            if (error) *error = file + ": " + conn.lastError().message;
            return false;
        }
    }
    // What a migration left for the routines just loaded, as scripts/dbctl load runs it.
    if (!conn.execute("CALL b_tras_carga()")) {
        if (error) *error = "b_tras_carga: " + conn.lastError().message;
        return false;
    }
    return true;
}

}  // namespace gvb::db
