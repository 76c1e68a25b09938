#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The floor of the benchmarks: the same statements straight on the client
// library's OO API, with nothing of the program in between. The column layout
// is read once per statement; every value is read in place from the message
// buffer (numbers summed, text and BLOB bytes counted), as the least any
// reader of those rows has to do.
class DirectConnection {
public:
    explicit DirectConnection(const QString& database, const QString& user = "SYSDBA");
    ~DirectConnection();
    DirectConnection(const DirectConnection&) = delete;
    DirectConnection& operator=(const DirectConnection&) = delete;

    // What a run of statements read.
    struct Totals {
        std::int64_t rows = 0;
        std::int64_t bytes = 0; // as the rows are delivered: fixed widths, text as 2 + length
        double checksum = 0.0;  // keeps the reads from being left out
    };

    // A statement prepared in the connection's transaction. Parameters are given in the
    // server's own form: integers as they are, dates as ISC_DATE, times as ISC_TIME.
    class Query {
    public:
        ~Query();
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        // Opens the cursor (a SELECT) or executes; returns the rows affected of a non-SELECT.
        std::int64_t run(const std::vector<std::int64_t>& parameters, Totals* totals = nullptr);

        struct Impl;

    private:
        friend class DirectConnection;
        explicit Query(std::unique_ptr<Impl> impl);
        std::unique_ptr<Impl> impl_;
    };

    // Starts the transaction (read committed, no wait) when none is active.
    void start();
    void commit();
    std::unique_ptr<Query> prepare(const QString& sql);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
