#pragma once
// The network fixture with the console's forms registered (core, network, lotteries) and a data
// module connected as the console's account; sign it in with signInConsole(*data, ...). Message
// boxes go to `boxes`; the lost-connection notice is a registered form, as in the program.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "lotteries/LotteryForms.h"
#include "network/NetworkForms.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "tests/support/NetworkFixture.h"

#include <memory>
#include <ostream>

// Texts in failed assertions.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gvb::test {

class NetworkForms : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        auto& r = ui::FormRegistry::instance();
        r.clear();
        registerCoreForms();
        registerNetworkForms();
        registerLotteryForms();
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
        r.get(QStringLiteral("TfrmNo_conexion"));   // the start creates the notice
    }
    void TearDown() override {
        ui::FormRegistry::instance().clear();
        data.reset();
        NetworkDb::TearDown();
    }

    std::unique_ptr<TfrmData> data;
    ui::DialogRecorder boxes;
};

}  // namespace gvb::test
