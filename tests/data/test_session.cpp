// The signed-in session as the data module keeps it: the secret read once after b_ent_ban on the
// same connection, presented first on every connection opened afterwards (Loteria after it was
// dropped, a worker's own connection), and ended at sign-out.
#include "core/base/Data.h"
#include "tests/support/CoreFixture.h"

#include <chrono>
#include <memory>
#include <thread>

using gvb::Retry;

namespace {

class DataSession : public gvb::test::CoreDb {
protected:
    void SetUp() override {
        CoreDb::SetUp();
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
    }
    void TearDown() override { data.reset(); }

    // b_ent_ban on the module's connection, as the sign-in form runs it.
    void signIn(const QString& user, const QString& password, const QString& bank, const QString& token) {
        const auto r = data->function(Retry::Write, data->SQL1, "b_ent_ban", {user, password, bank, token}, "Yeap");
        ASSERT_TRUE(r) << r.text().toStdString();
        ASSERT_GE(r.value().size(), 100) << r.value().toStdString();
        data->SQL1->Close();
    }

    std::unique_ptr<TfrmData> data;
};

TEST_F(DataSession, EveryConnectionOpenedAfterSignInPresentsTheSession) {
    EXPECT_FALSE(data->takeSessionSecret());   // no sign-in yet: the server gives none
    signIn("jefe", "clave-jefe", "0001", "TOK-0001");
    ASSERT_TRUE(data->takeSessionSecret());
    const std::string secret = data->session.key->value();
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_EQ(boundUser(data->Loteria.threadId()), "jefe");

    // The server dropped Loteria: the runner's reconnection presents the session first.
    const auto first = data->Loteria.threadId();
    killConnection(data->Loteria);
    ASSERT_TRUE(data->select(Retry::Read, data->Query, "SELECT 1"));
    ASSERT_NE(data->Loteria.threadId(), first);
    EXPECT_EQ(boundUser(data->Loteria.threadId()), "jefe");

    // A worker's own connection with the module's settings, on another thread.
    std::string workerUser;
    std::thread worker([&] {
        gvb::db::Connection own;
        if (own.connect(data->connectParams())) workerUser = boundUser(own.threadId());
    });
    worker.join();
    EXPECT_EQ(workerUser, "jefe");

    // Sign-out ends the session and forgets the secret: later connections present nothing.
    data->endSession();
    EXPECT_FALSE(data->session.key->held());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_sesiones WHERE terminada IS NULL"), "0");
    ASSERT_TRUE(data->AbrirConexion());
    EXPECT_EQ(boundUser(data->Loteria.threadId()), "");
    // The old secret binds nothing any more.
    gvb::db::Connection late;
    ASSERT_TRUE(late.connect(db().consoleParams()));
    std::vector<gvb::db::ResultSet> rs;
    ASSERT_TRUE(late.execute("SELECT b_sesion_presenta(" + late.quote(secret) + ") AS ok", &rs));
    EXPECT_EQ(*rs[0].rows[0][0], "0");
}

TEST_F(DataSession, UnknownSecretLeavesTheConnectionUsableButUnbound) {
    data->session.key->set(std::string(64, '0'));
    ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
    EXPECT_EQ(boundUser(data->Loteria.threadId()), "");
    EXPECT_TRUE(data->select(Retry::Read, data->Query, "SELECT 1"));
}

TEST_F(DataSession, RefusedSignInGivesNoSecret) {
    const auto r = data->function(Retry::Write, data->SQL1, "b_ent_ban", {"jefe", "mala", "0001", "TOK-0001"}, "Yeap");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value(), "X");
    EXPECT_FALSE(data->takeSessionSecret());
    EXPECT_FALSE(data->session.key->held());
}

TEST_F(DataSession, AConnectHookThatFailsFailsTheOpening) {
    auto p = db().consoleParams();
    p.onConnect = [](gvb::db::Connection&) { return gvb::db::Error{1, "HY000", "sin sesion"}; };
    gvb::db::Connection c;
    EXPECT_FALSE(c.connect(p));
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.lastError().message, "sin sesion");
    int runs = 0;
    p.onConnect = [&runs](gvb::db::Connection& conn) {
        ++runs;
        return conn.execute("SET @antes = 1") ? gvb::db::Error{} : conn.lastError();
    };
    ASSERT_TRUE(c.connect(p));
    std::vector<gvb::db::ResultSet> rs;
    ASSERT_TRUE(c.execute("SELECT @antes", &rs));
    EXPECT_EQ(*rs[0].rows[0][0], "1");
    c.close();
    ASSERT_TRUE(c.open());   // reopening with the kept settings runs it again
    EXPECT_EQ(runs, 2);
}

}  // namespace
