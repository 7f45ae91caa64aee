/*
 * Wraps the SQLite C interface so that destructors release statements and connections and failing
 * result codes become SqliteError. A statement is prepared on construction, bound, then stepped;
 * the column getters read the row that the last Step reached.
 */
#include "savedata/SqliteConnection.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
    // SQLite reports success but gives no statement for SQL that is empty or only a comment.
    if (!stmt_) throw SqliteError("empty statement", SQLITE_MISUSE);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Fail(int code) const { throw SqliteError(sqlite3_errmsg(db_), code); }

void SqliteStatement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be passed.
    const int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Fail(rc);
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) Fail(rc);
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(rc);
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string_view SqliteStatement::columnName(int i) const {
    // The returned view points into memory owned by the statement and must not outlive it.
    const char* n = sqlite3_column_name(stmt_, i);
    return n ? std::string_view(n) : std::string_view();
}

bool SqliteStatement::columnIsNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

std::int64_t SqliteStatement::columnInt(int i) const { return sqlite3_column_int64(stmt_, i); }

std::string SqliteStatement::columnText(int i) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    if (!text) return {};
    // The length is asked for after the text, so it counts the bytes of the converted UTF-8 form;
    // text with embedded zero bytes is kept whole.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
}

SqliteConnection::SqliteConnection(const std::string& path) {
    // An empty name would open a private temporary database: progress would vanish unseen.
    if (path.empty()) throw SqliteError("unable to open database file: no save path is set", SQLITE_CANTOPEN);
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message. The message is
        // copied before the close frees it, and the close is done here because a constructor that
        // throws never reaches its destructor.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(message + ": " + path, rc);
    }
}

// sqlite3_close_v2 puts off the real close while a statement is still unfinalized.
SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

void SqliteConnection::Execute(std::string_view sql) { Prepare(sql).Run(); }

void SqliteConnection::RollBack() noexcept {
    // Autocommit is off only inside a transaction. The result of the ROLLBACK is ignored so that
    // the caller sees the error that led here.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}
