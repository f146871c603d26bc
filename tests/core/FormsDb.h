#pragma once
// Forms against the live database: a fresh test database, and the data module (frmData) connected
// to it over the console's own account, as user "jefe" of the head bank "0001" (signIn() makes the
// server's session too, for tests whose forms write).
#include "core/Data.h"
#include "tests/support/Session.h"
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

    // Signs the data module in for real as "jefe" of "0001" (rows added when missing): b_ent_ban on
    // its connection and the session secret, so the server's writing routines accept its calls.
    void signIn() {
        exec("INSERT IGNORE INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, estado_ban) "
             "VALUES ('0001', 'BANCA CENTRAL', '', 'A')");
        exec("INSERT IGNORE INTO instalaciones (token, identidad, codigo_ban, estado) "
             "VALUES ('TOK-0001', REPEAT('a', 40), '0001', 'A')");
        exec("INSERT IGNORE INTO usuarios_banca (codigo_ban, usuario_ban, nombre_user, clave_ban, estado_user, "
             "nivel_ban) VALUES ('0001', 'jefe', 'JEFE', b_clave_hash('clave-jefe'), 'A', "
             "CONCAT(REPEAT('1', 97), '010'))");
        mustOpenSession(data->Loteria, "jefe", "clave-jefe", "0001", "TOK-0001");
        ASSERT_TRUE(data->takeSessionSecret());
    }

    // The server drops the module's connection, as a restart or a time-out would.
    void killConnection() { DbTest::killConnection(data->Loteria); }

    std::unique_ptr<TfrmData> data;
};

}  // namespace gvb::test
