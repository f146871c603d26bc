#pragma once
// Forms against the live database: a fresh test database, and the data module (frmData) connected
// to it over the console's own account, signed in as user "jefe" of the head bank "0001".
#include "core/Data.h"
#include "tests/support/TestDb.h"

#include <chrono>
#include <memory>
#include <thread>

namespace gvb::test {

class FormsDb : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_EQ(frmData, nullptr) << "a data module of another test is still alive";
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
        data->BDBANCA = QStringLiteral("0001");
        data->cheuser2 = QStringLiteral("jefe");
    }
    void TearDown() override { data.reset(); }

    // The server drops the module's connection, as a restart or a time-out would.
    void killConnection() {
        const auto id = data->Loteria.threadId();
        ASSERT_NE(id, 0u);
        exec("KILL " + std::to_string(id));
        for (int i = 0; i < 200 && !data->Loteria.goneWhileIdle(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::unique_ptr<TfrmData> data;
};

}  // namespace gvb::test
