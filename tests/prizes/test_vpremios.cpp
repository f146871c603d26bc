// The loaded results of a day (TfrmVPremios) and the control of the last seven days (TfrmControPre):
// the counters against the lotteries that play the form's day, the choices as a table, how the results
// of each kind show, and the two ways the form is opened.
#include "core/Menu.h"
#include "platform/Grid.h"
#include "prizes/ControPre.h"
#include "prizes/VPremios.h"
#include "tests/prizes/PrizeFormsFixture.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class VPremios : public PrizeFormsDb {
protected:
    void SetUp() override {
        PrizeFormsDb::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
        exec("INSERT INTO historico_banca (cod_loteria, fecha, numero, signo, fecha_pre, hora_pre, veces) VALUES "
             "('TRIPLE A', '2026-12-13', '777', 'PIC', '2026-12-13', '20:05:00', 1), "
             "('PAREJAS', '2026-12-13', '1290', 'ANIMAL F12/DOBLE CERO', '2026-12-13', '20:10:00', 2), "
             "('CUATRO', '2026-12-13', '1234', '', '2026-12-13', '20:00:00', 1), "
             "('PAREJAS', '2026-12-10', '0512', '', '2026-12-10', '20:10:00', 1), "
             "('TRIPLE A', '2026-12-01', '123', 'ARI', '2026-12-01', '20:00:00', 1)");
    }
    std::string playing(const char* day) {
        return scalar(std::string("SELECT COUNT(*) FROM loterias_banca2 WHERE lote_dia(codigo_lot, '") + day + "') = 1");
    }
    QStringList column(const gvb::ui::Grid& g, const char* name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    // Opens the form as a list of days does, runs `inside` while it shows.
    void openForDay(const QDate& day, const std::function<void(TfrmVPremios&)>& inside) {
        auto& f = gvb::ui::single<TfrmVPremios>();
        f.marca->clear();
        f.fecha->setDate(day);
        FormDriver drive;
        bool ran = false;
        drive.when("TfrmVPremios", [&](TForm&) {
            inside(f);
            ran = true;
            f.cmdCerrar->click();
        });
        f.ShowModal();
        EXPECT_TRUE(ran);
    }
};

TEST_F(VPremios, CountersAndRowsOfADayWithResults) {
    openForDay(QDate(2026, 12, 13), [&](TfrmVPremios& f) {
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 13));
        EXPECT_EQ(f.Tabla->RowCount(), 0) << "empty until Procesar";
        f.cmdProcesar->click();
        EXPECT_EQ(f.Tabla->RowCount(), 3);
        EXPECT_EQ(f.premiadas->text(), "3");
        EXPECT_EQ(f.noPremiadas->text().toStdString(), std::to_string(std::stoi(playing("2026-12-13")) - 3));
        const int pair = column(*f.Tabla, "cod_loteria").indexOf("PAREJAS");
        ASSERT_GE(pair, 0);
        EXPECT_EQ(f.Tabla->text("numero", pair), "12 +0") << "a stored 90 half shows as 0";
        const int triple = column(*f.Tabla, "cod_loteria").indexOf("TRIPLE A");
        EXPECT_EQ(f.Tabla->text("numero", triple), "777");
        EXPECT_EQ(f.Tabla->text("signo", triple), "PIC");
        EXPECT_EQ(f.Tabla->text("veces", pair), "2");
        // A new choice empties the grid again.
        f.soloLoterias->setChecked(true);
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
}

TEST_F(VPremios, ADayWithoutResultsCountsEveryLotteryThatPlays) {
    ASSERT_NE(playing("2026-12-09"), "0");
    openForDay(QDate(2026, 12, 9), [&](TfrmVPremios& f) {
        f.cmdProcesar->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.premiadas->text(), "0");
        EXPECT_EQ(f.noPremiadas->text().toStdString(), playing("2026-12-09"));
    });
}

TEST_F(VPremios, ChoicesFilterTheLotteries) {
    using Choice = TfrmVPremios::Choice;
    const QString product = QString::fromStdString(
        scalar("SELECT UPPER(producto) FROM loterias_banca2 WHERE codigo_lot = 'PAREJAS'"));
    struct Caso {
        const char* why;
        Choice choice;
        QString product;
        QStringList lotteries;   // sorted
    };
    const Caso casos[] = {
        {"every result", Choice::All, "Todos", {"CUATRO", "PAREJAS", "TRIPLE A"}},
        {"lotteries", Choice::Lotteries, "Todos", {"CUATRO", "TRIPLE A"}},
        {"animals and figures", Choice::Figures, "Todos", {"PAREJAS"}},
        {"a product with Todos lists every lottery", Choice::Product, "Todos", {"CUATRO", "PAREJAS", "TRIPLE A"}},
        {"one product", Choice::Product, product, {"PAREJAS"}},
        {"a product of none", Choice::Product, "X'Y", {}},
    };
    // The statement alone, against the day's results.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.why);
        QStringList got;
        for (const auto& r : rows(TfrmVPremios::statement(*data, QDate(2026, 12, 13), c.choice, c.product).toStdString()))
            got << QString::fromStdString(r.at(0));
        got.sort();
        EXPECT_EQ(got, c.lotteries);
    }
    // The form hands each radio button and product over to it.
    openForDay(QDate(2026, 12, 13), [&](TfrmVPremios& f) {
        EXPECT_EQ(f.cLoteriaa->itemText(0), "Todos");
        f.soloProducto->setChecked(true);
        f.cLoteriaa->setCurrentIndex(f.cLoteriaa->findText(product));
        ASSERT_GE(f.cLoteriaa->currentIndex(), 0);
        f.cmdProcesar->click();
        EXPECT_EQ(column(*f.Tabla, "cod_loteria"), QStringList{"PAREJAS"});
        f.soloLoterias->setChecked(true);
        f.cmdProcesar->click();
        QStringList got = column(*f.Tabla, "cod_loteria");
        got.sort();
        EXPECT_EQ(got, (QStringList{"CUATRO", "TRIPLE A"}));
    });
}

TEST_F(VPremios, FromTheMenuTheFormShowsTheBusinessDate) {
    openForDay(QDate(2026, 12, 10), [&](TfrmVPremios& f) {
        f.cmdProcesar->click();
        ASSERT_EQ(f.Tabla->RowCount(), 1);
        EXPECT_EQ(f.Tabla->text("numero", 0), "05 +12");
    });
    const gvb::menu::Item* entry = nullptr;
    for (const auto& i : gvb::menu::items())
        if (i.target == "TfrmVPremios") entry = &i;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->path(), "&Procesos > &Premiación > Numeros Premiados");
    EXPECT_EQ(entry->positions, std::vector<int>{9});
    auto& f = gvb::ui::single<TfrmVPremios>();
    for (const auto& field : entry->fields) gvb::menu::apply(f, field);
    FormDriver drive;
    drive.when("TfrmVPremios", [&](TForm&) {
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.cmdCerrar->click();
    });
    f.ShowModal();
}

TEST_F(VPremios, ControlListsTheLastSevenDaysAndOpensADay) {
    auto& c = gvb::ui::single<TfrmControPre>();
    FormDriver drive;
    bool opened = false;
    drive.when("TfrmControPre", [&](TForm&) {
        ASSERT_EQ(c.Lista->RowCount(), 2) << "the 1st is more than seven days back";
        int row = -1;
        for (int r = 0; r < c.Lista->RowCount(); ++r)
            if (c.Lista->text("fecha", r).startsWith("10/12/2026")) row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(c.Lista->text("cuento", row), "1");
        EXPECT_EQ(c.Lista->text("total", row).toStdString(), playing("2026-12-10"));
        EXPECT_EQ(c.Lista->text("diferencia", row).toStdString(), std::to_string(std::stoi(playing("2026-12-10")) - 1));
        c.ListaDblClick(row);
        c.Close();
    });
    drive.when("TfrmVPremios", [&](TForm& form) {
        auto& f = static_cast<TfrmVPremios&>(form);
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 10));
        EXPECT_TRUE(f.marca->text().isEmpty());
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        opened = true;
        f.cmdCerrar->click();
    });
    c.ShowModal();
    EXPECT_TRUE(opened);
}

}  // namespace
