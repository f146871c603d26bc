#pragma once
// The prizes' forms fixture (PrizeFormsFixture.h) with the animals of the animal lotteries, the head
// bank's super user, and helpers to show a form under a driver and to type into a grid's cell:
//
//   sign 1 (LOTTO 1, Mega Lotto, LOTTO 11/12; no zero-slot flag)   0 DELFIN (slot 90), 00 BALLENA,
//                                                                    5 LEON, 12 CABALLO
//   sign D (GUACHARO with the flag, DIARIO without)                  0 PERICO (slot 100), 5 LEON D
//   sign F (PAREJAS)                                                 0 DELFIN*DELFINA, 5 LEON*LEONA,
//                                                                    12 CABALLO*YEGUA
#include "core/QueryThread.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "tests/prizes/PrizeFormsFixture.h"
#include "tests/support/FormDriver.h"

#include <QTest>

#include <functional>

namespace gvb::test {

inline constexpr ConsoleIdentity kSuperUser{"0001", "jefe"};   // the head bank's super user

// Waits for the loads a "Premiar" started: each draw is settled in a query thread, the next one
// started from the answer of the one before.
inline void waitLoads() {
    EXPECT_TRUE(QTest::qWaitFor([] { return TQueryThread::Alive() == 0; }, 120000));
}

class PremiosDb : public PrizeFormsDb {
protected:
    void SetUp() override {
        PrizeFormsDb::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO animalitos (tipo_sorteo, id_animal, nom_animal, nom_animal2) VALUES "
             "('1', '0', 'DELFIN', ''), ('1', '00', 'BALLENA', ''), ('1', '5', 'LEON', ''), ('1', '12', 'CABALLO', ''), "
             "('D', '0', 'PERICO', ''), ('D', '5', 'LEON D', ''), "
             "('F', '0', 'DELFIN', 'DELFINA'), ('F', '5', 'LEON', 'LEONA'), ('F', '12', 'CABALLO', 'YEGUA')");
    }
    // Shows the form under a driver and runs the script inside its modal loop.
    template <typename F>
    void open(const std::function<void(F&)>& script) {
        FormDriver drive;
        drive.when(ui::classNameOf<F>(), [&](TForm&) { script(ui::single<F>()); });
        ui::single<F>().ShowModal();
    }
    // Types into a cell as the user's editor does: through the grid's check, which may refuse it.
    static bool type(ui::Grid& grid, const QString& column, int row, const QString& text) {
        QAbstractItemModel* m = grid.sourceModel();
        return m->setData(m->index(row, grid.ColumnOf(column)), text, Qt::EditRole);
    }
    static int rowOf(ui::Grid& grid, const QString& lottery) {
        for (int r = 0; r < grid.RowCount(); ++r)
            if (grid.text(QStringLiteral("l"), r) == lottery) return r;
        return -1;
    }
    static QStringList column(ui::Grid& grid, const QString& name) {
        QStringList l;
        for (int r = 0; r < grid.RowCount(); ++r) l << grid.text(name, r);
        return l;
    }
};

}  // namespace gvb::test
