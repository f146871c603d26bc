// The lottery order: drags and the up and down buttons against the expected grid, the save of
// positions 0..n-1 that the lottery lists then follow, and a save stopped by a refused call.
#include "lotteries/LisLot.h"
#include "lotteries/Ordenar.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

using namespace gvb::test;

namespace {

const QStringList kOrdenarStart{"TRIPLE A", "TERMINAL", "CUATRO", "LOTTO 1", "GUACHARO", "PAREJAS", "ZAMORANO", "INACTIVA"};

class Ordenar : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        signInConsole(*data, kHeadOffice);
    }
    TfrmOrdenar& form() { return gvb::ui::single<TfrmOrdenar>(); }
    void inOrdenar(const std::function<void(TfrmOrdenar&)>& inside) {
        FormDriver drive;
        drive.when("TfrmOrdenar", [&](TForm&) { inside(form()); });
        form().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static QStringList ordenarCodes(TfrmOrdenar& f) {
        QStringList out;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) out << f.Tabla->text(QStringLiteral("codigo_lot"), r);
        return out;
    }
    // The centre of a row on screen, or a point below the last row (-1).
    static QPoint ordenarPoint(TfrmOrdenar& f, int row) {
        if (row < 0) return QPoint(5, f.Tabla->viewport()->height() - 2);
        return f.Tabla->visualRect(f.Tabla->model()->index(row, 0)).center();
    }
    static void ordenarDrag(TfrmOrdenar& f, int from, int to) {
        QTest::mousePress(f.Tabla->viewport(), Qt::LeftButton, {}, ordenarPoint(f, from));
        QTest::mouseRelease(f.Tabla->viewport(), Qt::LeftButton, {}, ordenarPoint(f, to));
    }
    std::string storedOrder() {
        return scalar("SELECT GROUP_CONCAT(UPPER(codigo_lot) ORDER BY posicion SEPARATOR ',') FROM loterias_banca2");
    }
};

TEST_F(Ordenar, DragsAndButtonsMoveTheRowsAsExpected) {
    // A step: "d a b" drags row a onto row b (-1: below the rows), "c a" presses and releases on row a,
    // "u" and "v" press the up and the down button.
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        QStringList order;   // the grid's codes afterwards, by their start position
        int working;
    };
    auto at = [](std::initializer_list<int> rows) {
        QStringList out;
        for (int r : rows) out << kOrdenarStart[r];
        return out;
    };
    const Case cases[] = {
        {"drag down", {"d 0 2"}, at({1, 2, 0, 3, 4, 5, 6, 7}), 0},
        {"drag up", {"d 5 1"}, at({0, 5, 1, 2, 3, 4, 6, 7}), 5},
        {"drag to the last row", {"d 0 7"}, at({1, 2, 3, 4, 5, 6, 7, 0}), 0},
        {"click without a move", {"c 3"}, at({0, 1, 2, 3, 4, 5, 6, 7}), 3},
        {"up", {"c 2", "u"}, at({0, 2, 1, 3, 4, 5, 6, 7}), 1},
        {"down twice", {"c 2", "v", "v"}, at({0, 1, 3, 4, 2, 5, 6, 7}), 4},
        {"up on the first row", {"c 0", "u"}, at({0, 1, 2, 3, 4, 5, 6, 7}), 0},
        {"down on the last row", {"c 7", "v"}, at({0, 1, 2, 3, 4, 5, 6, 7}), 7},
        {"buttons before any press", {"u", "v"}, at({0, 1, 2, 3, 4, 5, 6, 7}), -1},
        {"drag that ends below the rows", {"d 1 -1"}, at({0, 1, 2, 3, 4, 5, 6, 7}), 1},
        {"after a drag the working row is the source's place", {"d 1 3", "v"}, at({0, 3, 2, 1, 4, 5, 6, 7}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inOrdenar([&](TfrmOrdenar& f) {
            ASSERT_EQ(ordenarCodes(f), kOrdenarStart);
            EXPECT_EQ(f.fila, -1);
            for (const std::string& s : c.steps) {
                int a = 0, b = 0;
                if (std::sscanf(s.c_str(), "d %d %d", &a, &b) == 2) ordenarDrag(f, a, b);
                else if (std::sscanf(s.c_str(), "c %d", &a) == 1) ordenarDrag(f, a, a);
                else if (s == "u") f.arriba->click();
                else if (s == "v") f.abajo->click();
            }
            EXPECT_EQ(ordenarCodes(f), c.order);
            EXPECT_EQ(f.fila, c.working);
            f.cmdCerrar->click();
        });
    }
    // Nothing was saved.
    EXPECT_EQ(storedOrder(), kOrdenarStart.join(",").toStdString());
    EXPECT_EQ(auditCount("b_lot_ord%"), 0);
}

TEST_F(Ordenar, SaveStoresEveryPositionAndTheListsFollowIt) {
    inOrdenar([&](TfrmOrdenar& f) {
        ordenarDrag(f, 6, 0);   // ZAMORANO first
        f.Pmodificar->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(posicion ORDER BY posicion) FROM loterias_banca2"), "0,1,2,3,4,5,6,7");
    const QStringList expected{"ZAMORANO", "TRIPLE A", "TERMINAL", "CUATRO", "LOTTO 1", "GUACHARO", "PAREJAS", "INACTIVA"};
    EXPECT_EQ(storedOrder(), expected.join(",").toStdString());
    EXPECT_EQ(auditCount("b_lot_ord %"), 8);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // The catalogue's list and the next opening follow the stored order.
    FormDriver drive;
    drive.when("TfrmLisLot", [&](TForm&) {
        auto& l = gvb::ui::single<TfrmLisLot>();
        QStringList shown;
        for (int r = 0; r < l.Lista->RowCount(); ++r) shown << l.Lista->text(QStringLiteral("codigo_lot"), r);
        EXPECT_EQ(shown, expected);
    });
    gvb::ui::single<TfrmLisLot>().ShowModal();
    inOrdenar([&](TfrmOrdenar& f) { EXPECT_EQ(ordenarCodes(f), expected); });
}

TEST_F(Ordenar, ARefusedCallStopsTheSaveAndASecondSaveCompletesIt) {
    inOrdenar([&](TfrmOrdenar& f) {
        ordenarDrag(f, 0, 7);   // TRIPLE A last
        // Meanwhile LOTTO 1 is renamed: its call is refused.
        exec("UPDATE loterias_banca2 SET codigo_lot = 'LOTTO UNO' WHERE id = 'LT1'");
        f.Pmodificar->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.last().contains("La loteria LOTTO 1 no existe")) << boxes.last().toStdString();
        EXPECT_TRUE(boxes.last().contains("Guardar de nuevo")) << boxes.last().toStdString();
        // The rows before it are stored, the ones after it not.
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(id, posicion) ORDER BY id) FROM loterias_banca2"),
                  "C4D1,GUA5,INA8,LT14,PAR6,TER0,TRA1,zam7");
        EXPECT_EQ(ordenarCodes(f).last(), "TRIPLE A");

        exec("UPDATE loterias_banca2 SET codigo_lot = 'LOTTO 1' WHERE id = 'LT1'");
        boxes.clear();
        f.Pmodificar->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(boxes.texts().isEmpty());
    });
    EXPECT_EQ(storedOrder(), "TERMINAL,CUATRO,LOTTO 1,GUACHARO,PAREJAS,ZAMORANO,INACTIVA,TRIPLE A");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(posicion ORDER BY posicion) FROM loterias_banca2"), "0,1,2,3,4,5,6,7");
}

}  // namespace
