#pragma once
// A thin owner of one SQLite connection and its prepared statements. Every failure throws
// SqliteError carrying SQLite's own message ("table Lifes already exists").
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }  ///< SQLite's result code

private:
    int code_;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Parameters count from 1. Text is bound as TEXT, byte for byte.
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    /// Runs to the next row: true while there is one, false when done.
    bool Step();
    /// Runs a statement that returns no rows.
    void Run();

    int columnCount() const;
    std::string_view columnName(int i) const;
    bool columnIsNull(int i) const;
    std::int64_t columnInt(int i) const;
    /// The column as text (SQLite's conversion for numbers); empty for NULL.
    std::string columnText(int i) const;

private:
    [[noreturn]] void Fail(int code) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection {
public:
    /// Opens a file database read-write, creating the file when missing.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Runs one statement that takes no parameters and returns no rows.
    void Execute(std::string_view sql);
    SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db_, sql); }

    /// Runs `work` as one transaction: the file keeps all of its changes or, when it throws (or
    /// the process dies before the end), none. Its error reaches the caller.
    template <class F>
    void Transaction(F&& work) {
        Execute("BEGIN");
        try {
            work();
        } catch (...) {
            RollBack();
            throw;
        }
        Execute("COMMIT");
    }

private:
    /// Undoes the open transaction, if SQLite has not already done so after the error.
    void RollBack() noexcept;
    sqlite3* db_ = nullptr;
};
