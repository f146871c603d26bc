// The console is a client of any MariaDB endpoint: a second private server started as a replica of the
// first (scripts/dbctl replica) answers the global sales report's own statement with the primary's
// rows, a change made on the primary after the replica's copy included.
#include "sales/RPRece2.h"
#include "tests/sales/VentasFixture.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/FormDriver.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace gvb::test;

namespace {

class ReplicaReport : public VentasDb {
protected:
    static int dbctl(const std::string& args) {
        return std::system((sourceDir() + "/scripts/dbctl " + args + " >/dev/null").c_str());
    }
    void TearDown() override {
        dbctl("replica stop");
        VentasDb::TearDown();
    }
};

TEST_F(ReplicaReport, TheGlobalReportReadsTheSameRowsOnAReplica) {
    // A server started before the tests kept a binary log (by an older dbctl, or by hand) cannot be
    // replicated until it is started again.
    if (scalar("SELECT @@log_bin") != "1")
        GTEST_SKIP() << "the server keeps no binary log: stop it (scripts/dbctl stop) and let ./test start it";
    // The form's statement for the head bank, "Todos", the fixture's closed days.
    QString statement;
    auto& f = gvb::ui::single<TfrmRPRece2>();
    FormDriver drive;
    drive.when("TfrmRPRece2", [&](TForm&) {
        f.fecha->setDate(QDate(2026, 12, 10));
        f.fecha2->setDate(QDate(2026, 12, 12));
        statement = TfrmRPRece2::statement(*data, f.selection());
    });
    f.ShowModal();
    ASSERT_FALSE(statement.isEmpty());

    ASSERT_EQ(dbctl("replica start " + scalar("SELECT DATABASE()")), 0) << "scripts/dbctl replica start failed";
    // Written after the copy: it reaches the replica through the binary log.
    exec("UPDATE historico_ganancias_rec SET brutas = brutas + 1000 WHERE fecha = '2026-12-11'");
    const Rows primary = rows(statement.toStdString());
    ASSERT_FALSE(primary.empty());

    auto params = db().adminParams();
    const char* port = std::getenv("GVB_DB_REPLICA_PORT");
    params.port = port && *port ? static_cast<unsigned>(std::stoul(port)) : params.port + 1;
    ::gvb::db::Connection replica;
    ASSERT_TRUE(replica.connect(params)) << replica.lastError().message;
    Rows seen;
    // The replica reads the binary log of every database on the server (and keeps this one's events):
    // while the other test programs write, it may lag for a while.
    for (int i = 0; i < 1800 && seen != primary; ++i) {
        std::vector<::gvb::db::ResultSet> rs;
        ASSERT_TRUE(replica.execute(statement.toStdString(), &rs)) << replica.lastError().message;
        seen = toRows(rs.at(0));
        if (seen != primary) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::vector<::gvb::db::ResultSet> status;
    ASSERT_TRUE(replica.execute("SHOW SLAVE STATUS", &status)) << replica.lastError().message;
    std::string why = "no replication";
    if (!status.at(0).rows.empty()) {
        const auto& row = status.at(0).rows.front();
        const int err = status.at(0).columnIndex("Last_SQL_Error"), io = status.at(0).columnIndex("Last_IO_Error");
        why = "replica behind; SQL: " + (err >= 0 && row[err] ? *row[err] : "") +
              "; IO: " + (io >= 0 && row[io] ? *row[io] : "");
    }
    EXPECT_EQ(seen, primary) << why;
}

}  // namespace
