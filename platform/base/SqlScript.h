#pragma once
// Splits an SQL script into statements the way the mariadb command-line client does: "DELIMITER x"
// lines change the terminator (stored-routine bodies use "$$"), quotes, back-ticks and comments are
// respected, and empty statements are dropped.
#include <string>
#include <string_view>
#include <vector>

namespace gvb::db {

class Connection;

struct ScriptStatement {
    std::string text;
    int line = 0;   // first line of the statement in the script (1-based)
};

std::vector<ScriptStatement> splitSqlScript(std::string_view script);

// Runs every statement of a script; on failure *error says which file line and what the server said.
bool runSqlScript(Connection& conn, std::string_view script, std::string* error = nullptr);

// The schema files (db/schema/*.sql in name order), the numbered migrations (db/migrations/NNNN_*.sql
// in number order) and the routine files (db/routines/<folder>/*.sql, folders in subsystem order,
// files in name order).
std::vector<std::string> databaseScriptFiles(const std::string& sourceDir);

// The number of a migration file (its name's leading digits), 0 for any other file.
unsigned migrationNumber(const std::string& path);

// Loads every script into the connection's current database, as scripts/dbctl load does: a migration
// runs only when b_migraciones does not record its number yet, and is recorded once it ran; once
// the routines are in, CALL b_tras_carga() does what a migration left for them.
bool loadDatabaseScripts(Connection& conn, const std::string& sourceDir, std::string* error = nullptr);

}  // namespace gvb::db
