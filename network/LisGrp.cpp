#include "network/LisGrp.h"

#include "core/base/Scope.h"
#include "network/Grupos.h"
#include "network/GruposE.h"
#include "platform/FormRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TfrmLisGrp* frmLisGrp = nullptr;

namespace {

using gvb::ui::ColumnKind;

}  // namespace

TfrmLisGrp::TfrmLisGrp(QWidget* parent)
    : ListForm(parent, {QStringLiteral("frmLisGrp"),
                        QStringLiteral("Grupos"),
                        QStringLiteral("Tabla"),
                        {
                            {QStringLiteral("grupo"), QStringLiteral("Grupo"), ColumnKind::Text, 90},
                            {QStringLiteral("descripcion"), QStringLiteral("Descripción"), ColumnKind::Text, 320},
                            {QStringLiteral("cobra"), QStringLiteral("Cobra"), ColumnKind::Text, 70},
                            {QStringLiteral("x"), QString(), ColumnKind::Text, 40, {}, false},
                        },
                        true,
                        {},
                        QSize(620, 420)}) {}

TfrmLisGrp::~TfrmLisGrp() {
    if (frmLisGrp == this) frmLisGrp = nullptr;
}

gvb::Outcome TfrmLisGrp::read(TfrmData& d) { return d.select(gvb::Retry::Read, d.Query1, gvb::scope::groupList(d)); }

void TfrmLisGrp::fillRow(gvb::Query& q, int row) {
    Tabla->Cells(QStringLiteral("cobra"), row) =
        q.FieldByName(QStringLiteral("cobra")).AsString() == u"1" ? QStringLiteral("Si") : QStringLiteral("No");
}

void TfrmLisGrp::openNew() {
    auto& e = gvb::ui::single<TfrmGrupos>();
    e.traigo->clear();
    e.cLoteriar->clear();
    e.cgrupo->clear();
    e.cdesc->clear();
    e.viejo->clear();
    e.Mision->setText(QStringLiteral("1"));
    e.ShowModal();
}

void TfrmLisGrp::openRow(int row) {
    const QString code = Tabla->text(QStringLiteral("grupo"), row);
    auto& e = gvb::ui::single<TfrmGrupos>();
    e.traigo->setText(QStringLiteral("X"));
    e.cgrupo->setText(code);
    e.cdesc->setText(Tabla->text(QStringLiteral("descripcion"), row));
    e.Mision->setText(QStringLiteral("2"));
    e.viejo->setText(code);
    e.ShowModal();
}

// The user names the group that takes over the agencies; "Cancelar" gives the deletion up.
std::optional<TfrmLisGrp::Deletion> TfrmLisGrp::deletion(int row) {
    const QString code = Tabla->text(QStringLiteral("grupo"), row);
    auto& e = gvb::ui::single<TfrmGruposE>();
    e.grupoBorrado->setText(code);
    e.reemplazo->clear();
    for (int r = 0; r < Tabla->RowCount(); ++r)
        if (r != row) e.reemplazo->addItem(Tabla->text(QStringLiteral("grupo"), r));
    e.reemplazo->setCurrentIndex(e.reemplazo->count() > 0 ? 0 : -1);
    e.ShowModal();
    if (!e.Si) return std::nullopt;
    const QString replacement = e.reemplazo->currentText();
    return Deletion{{},
                    [=](TfrmData& d) {
                        return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("DropGrp"), {code, replacement});
                    },
                    {}};
}
