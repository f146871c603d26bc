// The control of prize limits through its three forms on consoles signed in for real: the
// combinations of one receiver's sub-tree per kind of lottery, the drill-down that finds exactly the
// agencies of the line chosen (values with decimals, agencies three levels down, "Todos" across the
// bank), a receiver outside a sub-bank console's sub-tree refused, and one agency's value rows or
// "No existen Datos!!!".
#include "lotteries/ControlTopes.h"
#include "lotteries/ControlTopes1.h"
#include "lotteries/ct0.h"
#include "core/Mensa2.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace gvb::test;

namespace {

class ControlTopes : public AgencyForms {
protected:
    void SetUp() override {
        AgencyForms::SetUp();
        if (HasFatalFailure()) return;
        // Columns: agency, lottery, state, valor_tri, valor_ter, valor_arr, valor_pun, valor_esq_ter.
        exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_tri, valor_ter, valor_arr, "
             "valor_pun, valor_esq_ter) VALUES "
             "('A1', 'TRIPLE A', 'A', 1250, 60.5, 10, 5, 0), ('A1', 'zamorano', 'A', 1250, 60.5, 10, 5, 0), "
             "('A1111', 'TRIPLE A', 'A', 1250, 60.5, 10, 5, 0), ('A1111', 'CUATRO', 'A', 600, 70, 0, 0, 4500.1234), "
             "('A111', 'LOTTO 1', 'A', 30, 0, 0, 0, 0), ('A111', 'TRIPLE A', 'A', 1250, 60.5, 10, 5.25, 0), "
             "('A2', 'TRIPLE A', 'A', 1250, 60.5, 10, 5, 0)");
    }
    // The first form as the menu opens it; the script runs inside it.
    void inControl(const std::function<void(TfrmControlTopes&)>& inside) {
        auto& f = form<TfrmControlTopes>();
        FormDriver drive;
        drive.when("TfrmControlTopes", [&](TForm&) { inside(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static QStringList lines(gvb::ui::Grid& g, const QStringList& columns) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) {
            QStringList cells;
            for (const QString& c : columns) cells << g.text(c, r);
            out << cells.join(' ');
        }
        return out;
    }
    static QStringList combos(TfrmControlTopes& f) {
        return lines(*f.Tabla, {"pro", "sig", "tri", "ter", "arab", "pun", "cf4"});
    }
    // The drill-down of a line of the first list: its rows "cb nb ca na cuantos".
    QStringList drill(TfrmControlTopes& f, int row, QStringList* labels = nullptr) {
        QStringList out;
        FormDriver drive;
        drive.when("Tfrmct0", [&](TForm&) {
            auto& c = form<Tfrmct0>();
            if (labels)
                *labels = {c.triples->text(), c.terminales->text(),   c.arribaAbajo->text(),
                           c.punta->text(),   c.cuatroCifras->text(), c.receptor->text()};
            out = lines(*c.Tabla, {"cb", "nb", "ca", "na", "cuantos"});
        });
        f.Tabla->setSelectedRow(row);
        f.TablaDblClick();
        EXPECT_FALSE(drive.pending());
        return out;
    }
    static int rowOf(TfrmControlTopes& f, const QString& line) { return int(combos(f).indexOf(line)); }
};

// Lets the query notice run until it closes itself, or closes it after a while.
void letNoticeRun(TForm& notice) {
    QElapsedTimer t;
    t.start();
    while (notice.isVisible() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A notice still open after that (a very slow machine) is closed, so the test fails on its checks
    // instead of waiting for ever.
    if (notice.isVisible()) notice.Close();
}

TEST_F(ControlTopes, EachKindListsTheDistinctCombinationsOfTheReceiversSubTree) {
    inControl([&](TfrmControlTopes& f) {
        EXPECT_EQ(f.xbr->text(), "Todos ");
        EXPECT_EQ(f.cGrupo->currentText(), "Todos");
        EXPECT_EQ(f.cGrupo->count(), 4);
        EXPECT_EQ(f.cAgencia->currentText(), "Todas");
        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) {
            EXPECT_EQ(pickerCodes(p).first(), "0001");   // the console's own code, not "Todos"
            choose(p, "R1");
        });
        f.xbr->click();
        const QString triple = "LOTERIA S 1,250.00 60.50 10.00 5.00 0.00";
        struct Case {
            const char* kind;
            QStringList rows;
        } cases[] = {
            {"Todas", {"ANIMALITOS 1 30.00 0.00 0.00 0.00 0.00", "LOTERIA N 1,250.00 60.50 10.00 5.00 0.00",
                       "LOTERIA P 600.00 70.00 0.00 0.00 4,500.12", triple, "LOTERIA S 1,250.00 60.50 10.00 5.25 0.00"}},
            {"Sin_Signo", {"LOTERIA N 1,250.00 60.50 10.00 5.00 0.00"}},
            {"Con_Signo", {triple, "LOTERIA S 1,250.00 60.50 10.00 5.25 0.00"}},
            {"Cuatro_Cifras", {"LOTERIA P 600.00 70.00 0.00 0.00 4,500.12"}},
            {"Figuras", {"ANIMALITOS 1 30.00 0.00 0.00 0.00 0.00"}},
        };
        for (const Case& c : cases) {
            f.cAgencia->setCurrentText(QString::fromLatin1(c.kind));
            f.cmdProcesar->click();
            EXPECT_EQ(combos(f), c.rows) << c.kind;
        }
        EXPECT_EQ(f.SQL, "CALL bl_val_pre_moni('R1','Todos','Figuras','agencias','0001','red','TOK-0001')");
        // A group with no agency of R1 among its members.
        f.cGrupo->setCurrentText(QStringLiteral("11"));
        f.cmdProcesar->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(boxes.last(), "No existen Datos!!!");
        // A new receiver clears the list until "Procesar".
        f.cGrupo->setCurrentIndex(0);
        f.cmdProcesar->click();
        EXPECT_EQ(f.Tabla->RowCount(), 1);
        FormDriver again;
        again.when("TfrmBuscoRece", [&](TForm& p) { choose(p, "R2"); });
        f.xbr->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
}

TEST_F(ControlTopes, TheDrillDownFindsTheAgenciesOfTheLineChosenAtAnyLevelAndAcrossTheBank) {
    inControl([&](TfrmControlTopes& f) {
        f.cAgencia->setCurrentText(QStringLiteral("Con_Signo"));
        f.cmdProcesar->click();   // "Todos": the whole bank
        const int row = rowOf(f, "LOTERIA S 1,250.00 60.50 10.00 5.00 0.00");
        ASSERT_GE(row, 0);
        QStringList labels;
        // A1 has the line on two lotteries; A1111 is three levels below R1; A2 is R2's.
        EXPECT_EQ(drill(f, row, &labels),
                  (QStringList{"R1111 CENTRO UNO A A1111 AGENCIA CUARTO NIVEL 1", "R1 NORTE A1 AGENCIA UNO 2",
                               "R2 SUR A2 AGENCIA SUR 1"}));
        EXPECT_EQ(labels, (QStringList{"1,250.00", "60.50", "10.00", "5.00", "0.00", "Todos"}));

        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) { choose(p, "R1"); });
        f.xbr->click();
        f.cmdProcesar->click();
        EXPECT_EQ(drill(f, rowOf(f, "LOTERIA S 1,250.00 60.50 10.00 5.00 0.00")),
                  (QStringList{"R1111 CENTRO UNO A A1111 AGENCIA CUARTO NIVEL 1", "R1 NORTE A1 AGENCIA UNO 2"}));
        // The four-digit line is compared on its exact stored value, not the two decimals shown.
        f.cAgencia->setCurrentText(QStringLiteral("Cuatro_Cifras"));
        f.cmdProcesar->click();
        EXPECT_EQ(drill(f, 0), (QStringList{"R1111 CENTRO UNO A A1111 AGENCIA CUARTO NIVEL 1"}));
    });
}

// The drill-down's and the third form's statements alone, against the value rows.
TEST_F(ControlTopes, StatementsListTheAgenciesOfAValueLineAndAnAgencysRows) {
    auto values = [](const char* tri, const char* ter, const char* arr, const char* pun, const char* esq) {
        std::array<gvb::Decimal, 5> v;
        const char* texts[] = {tri, ter, arr, pun, esq};
        for (int i = 0; i < 5; ++i) v[size_t(i)] = *gvb::Decimal::parse(texts[i]);
        return v;
    };
    auto agencies = [&](const QString& receiver, const std::array<gvb::Decimal, 5>& v) {
        std::vector<std::string> out;
        for (const auto& r : rows(Tfrmct0::statement(*data, receiver, v).toStdString()))
            out.push_back(r.at(2) + " " + r.at(4));
        return out;
    };
    using Lines = std::vector<std::string>;
    const auto line = values("1250", "60.5", "10", "5", "0");
    EXPECT_EQ(agencies("Todos", line), (Lines{"A1111 1", "A1 2", "A2 1"}));   // the console's own bank
    EXPECT_EQ(agencies("", line), (Lines{"A1111 1", "A1 2", "A2 1"}));
    EXPECT_EQ(agencies("R1", line), (Lines{"A1111 1", "A1 2"}));
    EXPECT_EQ(agencies("R11", line), Lines{"A1111 1"});
    EXPECT_EQ(agencies("R1", values("1250", "60.5", "10", "5.25", "0")), Lines{"A111 1"});
    // The exact stored value, not the two decimals shown.
    EXPECT_EQ(agencies("Todos", values("600", "70", "0", "0", "4500.1234")), Lines{"A1111 1"});
    EXPECT_EQ(agencies("Todos", values("600", "70", "0", "0", "4500.12")), Lines{});

    auto lotteries = [&](const QString& agency) {
        std::vector<std::string> out;
        for (const auto& r : rows(TfrmControlTopes1::statement(*data, agency).toStdString())) out.push_back(r.at(0));
        return out;
    };
    EXPECT_EQ(lotteries("A1111"), (Lines{"CUATRO", "TRIPLE A"}));
    EXPECT_EQ(lotteries("A3"), Lines{});
}

TEST_F(ControlTopes, ASubBankConsoleIsKeptToItsSubTree) {
    console(kSubBank);
    inControl([&](TfrmControlTopes& f) {
        EXPECT_EQ(f.xbr->text(), "R11 ");
        EXPECT_EQ(f.cGrupo->count(), 2);   // "Todos" and its own group
        f.cmdProcesar->click();
        EXPECT_EQ(f.Tabla->RowCount(), 4);
        EXPECT_EQ(drill(f, rowOf(f, "LOTERIA S 1,250.00 60.50 10.00 5.00 0.00")),
                  (QStringList{"R1111 CENTRO UNO A A1111 AGENCIA CUARTO NIVEL 1"}));
        // A receiver it cannot pick, typed into the hidden box: refused, and nothing listed.
        f.cLoteriar->setText(QStringLiteral("R2 SUR"));
        boxes.clear();
        f.cmdProcesar->click();
        EXPECT_EQ(boxes.last(), "El receptor no pertenece a su red");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
}

TEST_F(ControlTopes, TheThirdFormShowsEveryValueRowOfTheAgencyOrSaysThereAreNone) {
    auto& third = form<TfrmControlTopes1>();
    struct Case {
        const char* agency;
        QStringList rows;
        QString box;
    } cases[] = {
        {"A1", {"TRIPLE A A 1250 60.5", "ZAMORANO A 1250 60.5"}, ""},
        {"A3", {}, "No existen Datos!!!"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        third.agencia->setText(QString::fromLatin1(c.agency));
        // The notice runs inside the form's showing; the form is closed once the notice is gone
        // and its own loop runs.
        auto& notice = form<TfrmMensa2>();
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (third.isVisible() && !notice.isVisible()) third.Close();
        });
        closer.start();
        FormDriver drive;
        drive.when("TfrmMensa2", [&](TForm& n) { letNoticeRun(n); });
        gvb::ui::runModalDefault(third);
        EXPECT_FALSE(drive.pending());
        EXPECT_EQ(lines(*third.Tabla, {"Lotería", "Estado", "Val_Triple", "Val_Terminal"}), c.rows) << c.agency;
        EXPECT_EQ(boxes.last(), c.box) << c.agency;
    }
}

}  // namespace
