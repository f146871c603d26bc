// The printed agency and user lists, read from the previewed document: every receiver, one
// receiver's sub-tree, a sub-bank console's own sub-tree, a group, and the empty lists.
#include "network/RPTTAgencias.h"
#include "network/RPTTUsuarios.h"
#include "platform/Report.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace gvb::test;

namespace {

// Uses AgencyForms for the data and forms. printed collects the report jobs, so the tests read
// back the previewed document.
class Rptt : public AgencyForms {
protected:
    // Shows the form, runs `before` on it, presses "Reportes" and closes it.
    template <typename T>
    void print(const std::function<void(T&)>& before = {}) {
        // Each call adds at most one job to printed; the tests compare job counts to prove an
        // empty list printed nothing.
        FormDriver drive;
        drive.when(gvb::ui::classNameOf<T>(), [&](TForm& f) {
            auto& r = static_cast<T&>(f);
            if (before) before(r);
            r.cmdReporte->click();
        });
        form<T>().ShowModal();
    }
    // The first word of every printed line that is an agency code.
    QStringList agencies(const gvb::report::Document& doc) {
        // A line is kept only if its first space-separated word is a known agency code, so headers
        // and other text drop out while document order is kept.
        QStringList codes;
        for (const auto& r : rows("SELECT codigo_age FROM agencias_banca")) codes << QString::fromStdString(r[0]);
        QStringList out;
        for (const QString& line : doc.lines()) {
            const QString first = line.section(QLatin1Char(' '), 0, 0);
            if (codes.contains(first)) out << first;
        }
        return out;
    }
    // Pressing xbr opens the picker "TfrmBuscoRece", where the handler chooses the code; the
    // caller then reads the label the choice filled.
    void chooseReceiver(QPushButton* xbr, const QString& code) {
        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) { choose(p, code); });
        xbr->click();
    }
    gvb::report::PrintRecorder printed;
};

TEST_F(Rptt, AgenciesOfEveryReceiverOrOfOneSubTree) {
    print<TfrmRPTTAgencias>([](TfrmRPTTAgencias& f) {
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        EXPECT_EQ(f.xbr->text(), "Todos ");
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    const auto& doc = printed.last().document;
    EXPECT_EQ(agencies(doc), (QStringList{"A1", "A11", "A111", "A1111", "A2", "A3"}));
    const QStringList lines = doc.pages.at(0).lines();
    EXPECT_EQ(lines.at(0), "BANCA CENTRAL Agencias");
    // The date comes from the fixture's session date; the time is checked only as a pattern.
    EXPECT_TRUE(QRegularExpression("^Hora de Emisión: \\d\\d:\\d\\d:\\d\\d Fecha de emisión: 14/12/2026$")
                    .match(lines.at(1)).hasMatch()) << lines.at(1).toStdString();
    EXPECT_EQ(lines.at(2), "Cod. Agencia Nombre Dirección Télefono");
    EXPECT_TRUE(lines.contains("A1 AGENCIA UNO")) << lines.join("\n").toStdString();

    // One receiver: its whole sub-tree, itself included.
    print<TfrmRPTTAgencias>([&](TfrmRPTTAgencias& f) {
        chooseReceiver(f.xbr, "R11");
        EXPECT_EQ(f.cLoteriar->text(), "R11 NORTE CENTRO");
    });
    // R11's sub-tree: R11 itself and the receivers below it, with their agencies A11, A111 and
    // A1111.
    EXPECT_EQ(agencies(printed.last().document), (QStringList{"A11", "A111", "A1111"}));
}

TEST_F(Rptt, SubBankConsolePrintsItsOwnSubTreeAndItsGroups) {
    console(kSubBank);
    // Groups are stored between slashes, and the "11" of "/11/" becomes a choice in cGrupo.
    exec("UPDATE agencias_banca SET grupo = '/11/' WHERE codigo_age = 'A1111'");
    print<TfrmRPTTAgencias>([](TfrmRPTTAgencias& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        EXPECT_EQ(f.cGrupo->count(), 2);
        EXPECT_EQ(f.cGrupo->itemText(1), "11");
    });
    EXPECT_EQ(agencies(printed.last().document), (QStringList{"A11", "A111", "A1111"}));
    // The title uses the sub-bank's own name instead of the head office's.
    EXPECT_EQ(printed.last().document.pages.at(0).lines().at(0), "NORTE CENTRO Agencias");
    print<TfrmRPTTAgencias>([](TfrmRPTTAgencias& f) { f.cGrupo->setCurrentText("11"); });
    // Group 11 narrows the sub-tree to A11 and the agency moved into it above.
    EXPECT_EQ(agencies(printed.last().document), (QStringList{"A11", "A1111"}));

    // The picker lists only the sub-tree, with the console's own code first.
    FormDriver drive;
    drive.when("TfrmBuscoRece", [&](TForm& p) {
        EXPECT_EQ(pickerCodes(p), (QStringList{"R11", "R111", "R1111"}));
        p.Close();
    });
    form<TfrmRPTTAgencias>().xbrClick();
    EXPECT_FALSE(drive.pending());
}

TEST_F(Rptt, AGroupNarrowsTheAgenciesAndAnEmptyListPrintsNothing) {
    print<TfrmRPTTAgencias>([](TfrmRPTTAgencias& f) {
        EXPECT_EQ(f.cGrupo->currentText(), "Todos");
        EXPECT_EQ(f.cGrupo->count(), 4);   // "Todos", 01, 07, 11
        f.cGrupo->setCurrentText("07");
    });
    // Group 07 holds only A1.
    EXPECT_EQ(agencies(printed.last().document), QStringList{"A1"});
    print<TfrmRPTTAgencias>([](TfrmRPTTAgencias& f) { f.cGrupo->setCurrentText("01"); });
    EXPECT_EQ(agencies(printed.last().document), (QStringList{"A1", "A2"}));

    // R12 owns no agency.
    const auto before = printed.jobs.size();
    print<TfrmRPTTAgencias>([&](TfrmRPTTAgencias& f) { chooseReceiver(f.xbr, "R12"); });
    EXPECT_EQ(boxes.last(), "No existen registros!!!");
    EXPECT_EQ(printed.jobs.size(), before);
}

// The statements alone: the agencies and the users each choice of receiver and group lists.
TEST_F(Rptt, StatementsListTheSubTreeAndTheGroup) {
    // Runs the statement and keeps the first column of each row, in the order returned.
    auto codes = [&](const QString& sql) {
        std::vector<std::string> out;
        for (const auto& r : rows(sql.toStdString())) out.push_back(r.at(0));
        return out;
    };
    using Codes = std::vector<std::string>;
    const struct {
        const char* receiver;
        const char* group;
        Codes agencies;
    } cases[] = {
        {"", "", {"A1", "A11", "A111", "A1111", "A2", "A3"}},
        {"R11", "", {"A11", "A111", "A1111"}},
        {"", "07", {"A1"}},
        {"", "01", {"A1", "A2"}},
        {"R1", "01", {"A1"}},
        {"R12", "", {}},
        {"", "0'1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.receiver) + "/" + c.group);
        EXPECT_EQ(codes(TfrmRPTTAgencias::statement(*data, c.receiver, c.group)), c.agencies);
    }
    // Each user reads as agency code and user name.
    auto users = [&](const QString& receiver) {
        std::vector<std::string> out;
        for (const auto& r : rows(TfrmRPTTUsuarios::statement(*data, receiver).toStdString()))
            out.push_back(r.at(0) + " " + r.at(1));
        return out;
    };
    EXPECT_EQ(users(""), (Codes{"A1 taq1", "A111 taq111"}));
    EXPECT_EQ(users("R11"), Codes{"A111 taq111"});
    EXPECT_EQ(users("R12"), Codes{});
}

TEST_F(Rptt, UsersWithTheirStateAndAnEmptyListStillPreviews) {
    // Adds a user with state 'S', which the list prints as "Desactivado".
    exec("INSERT INTO usuarios_agencia (codigo_age, usuario_age, nombre_user, estado_age) VALUES "
         "('A2', 'suspendido', 'USUARIO SUSPENDIDO', 'S')");
    print<TfrmRPTTUsuarios>();
    ASSERT_EQ(printed.jobs.size(), 1u);
    QStringList lines = printed.last().document.lines();
    EXPECT_EQ(lines.at(0), "BANCA CENTRAL");
    EXPECT_EQ(lines.at(1), "Usuarios de la Banca");
    EXPECT_TRUE(QRegularExpression("^Receptor: Todos  Hora de Emisión: \\d\\d:\\d\\d:\\d\\d Fecha de emisión: 14/12/2026$")
                    .match(lines.at(2)).hasMatch()) << lines.at(2).toStdString();
    // After the three header lines come the column heads, then one line per user in agency order.
    EXPECT_EQ(lines.mid(3), (QStringList{"Cod. Agencia Nombre Usuario Nombre Completo Estado",
                                         "A1 taq1 TAQUILLA UNO Activado",
                                         "A111 taq111 TAQUILLA CENTRO Desactivado",
                                         "A2 suspendido USUARIO SUSPENDIDO Desactivado"}));

    print<TfrmRPTTUsuarios>([&](TfrmRPTTUsuarios& f) { chooseReceiver(f.xbr, "R11"); });
    // Skipping the four head lines leaves only R11's sub-tree user.
    EXPECT_EQ(printed.last().document.lines().mid(4), QStringList{"A111 taq111 TAQUILLA CENTRO Desactivado"});

    // R12 has no agency user: the preview shows the heads alone.
    print<TfrmRPTTUsuarios>([&](TfrmRPTTUsuarios& f) { chooseReceiver(f.xbr, "R12"); });
    // Unlike the agency list, the empty user list still produces a job.
    ASSERT_EQ(printed.jobs.size(), 3u);
    lines = printed.last().document.lines();
    // The receiver line names the chosen code and name.
    EXPECT_TRUE(lines.at(2).startsWith("Receptor: R12 NORTE SIN TAQUILLAS Hora de Emisión:")) << lines.at(2).toStdString();
    EXPECT_EQ(lines.size(), 4);
    // No message box either, in contrast to "No existen registros!!!" for the agencies.
    EXPECT_EQ(boxes.texts(), QStringList{});
}

TEST_F(Rptt, SubBankConsoleFirstUsersPrintCoversItsSubTree) {
    console(kSubBank);
    exec("INSERT INTO usuarios_agencia (codigo_age, usuario_age, nombre_user) VALUES ('A11', 'pedro', 'PEDRO')");
    // With no receiver chosen, a sub-bank console's first print covers its own sub-tree, so A11
    // and A111 but not A1.
    print<TfrmRPTTUsuarios>();
    EXPECT_EQ(printed.last().document.lines().mid(4),
              (QStringList{"A11 pedro PEDRO Activado", "A111 taq111 TAQUILLA CENTRO Desactivado"}));
}

}  // namespace
