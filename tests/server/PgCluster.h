#pragma once
// PgCluster — a real PostgreSQL server from the system's packages in a
// temporary folder, for the tests of the PostgreSQL store.
//
//   dlstest::PgCluster& pg = dlstest::PgCluster::Shared();   // skip the test when !pg.Available()
//   std::string url = pg.NewDatabase();                     // an empty database of its own
//
// initdb makes the cluster, pg_ctl starts it listening on a socket in that
// folder only (no TCP port to collide with another test), and stops it when
// the test process ends. PostgreSQL refuses to run as root, so as root the
// folder is given to the unprivileged `nobody` and the tools run as it.
#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace dlstest {

class PgCluster {
public:
    static PgCluster& Shared() {
        static PgCluster cluster;
        return cluster;
    }

    bool Available() const { return !bin_.empty(); }
    const std::string& Why() const { return why_; }

    // A fresh, empty database on the cluster; its postgresql:// URL.
    std::string NewDatabase() {
        if (!running_) Start();
        const std::string name = "t" + std::to_string(++databases_);
        pqxx::connection admin(Url("postgres"));
        pqxx::nontransaction tx(admin);
        tx.exec("CREATE DATABASE " + tx.quote_name(name));
        return Url(name);
    }

    ~PgCluster() {
        if (running_) Run(Tool("pg_ctl") + " -D " + data_ + " -m immediate -w stop >/dev/null 2>&1");
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

private:
    PgCluster() {
        // The newest installed major version.
        const std::filesystem::path root = "/usr/lib/postgresql";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
            const auto bin = entry.path() / "bin";
            if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") &&
                bin.string() > bin_)
                bin_ = bin.string();
        }
        if (bin_.empty()) why_ = "PostgreSQL's initdb and pg_ctl are not installed (Debian package postgresql)";
    }

    std::string Tool(const std::string& name) const {
        const std::string path = bin_ + "/" + name;
        return geteuid() == 0 ? "runuser -u nobody -- " + path : path;
    }

    static void Run(const std::string& command) {
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    }

    void Start() {
        // Short: a socket path must fit in 107 bytes.
        std::string pattern = (std::filesystem::temp_directory_path() / "dlpg-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        data_ = dir_ + "/data";
        if (geteuid() == 0) Run("chown nobody " + dir_);
        Run(Tool("initdb") + " -D " + data_ + " -U dls -A trust -E UTF8 --no-sync >" + dir_ + "/initdb.log 2>&1");
        // Durable like production (fsync on), but no TCP listener.
        Run(Tool("pg_ctl") + " -D " + data_ + " -l " + dir_ + "/server.log -w -o \"-k " + dir_ +
            " -c listen_addresses='' -c max_connections=200\" start >/dev/null");
        running_ = true;
    }

    std::string Url(const std::string& database) const {
        return "postgresql://dls@/" + database + "?host=" + dir_;
    }

    std::string bin_;
    std::string why_;
    std::string dir_;
    std::string data_;
    bool running_ = false;
    int databases_ = 0;
};

} // namespace dlstest
