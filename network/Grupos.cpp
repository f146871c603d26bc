/*
 * Editor for one agency group, built on gvb::kit::EditorForm, which creates the fields from the
 * spec list; shown, line and choice fetch them by name. FormShow shows the bank, locks the code
 * when Mision is "2" and loads the stored collection flag into "Cobra :". save packs the fields
 * and the user's identity into one JSON document and calls AddGrp or EditGrp. If reading the flag
 * fails, Aceptar is disabled for that showing.
 */
#include "network/Grupos.h"

#include "core/Identity.h"
#include "core/base/JsonText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmGrupos* frmGrupos = nullptr;

using gvb::kit::FieldKind;

TfrmGrupos::TfrmGrupos(QWidget* parent)
    : EditorForm(parent,
                 {QStringLiteral("frmGrupos"),
                  QStringLiteral("Grupos"),
                  {
                      {QStringLiteral("cLoteriar"), QStringLiteral("Receptor:"), FieldKind::Shown},
                      {QStringLiteral("cgrupo"), QStringLiteral("Grupo :"), FieldKind::Code, 20,
                       true},   // grupos_agencias.grupo
                      {QStringLiteral("cdesc"), QStringLiteral("Descripcion :"), FieldKind::Text, 100},   // .descripcion
                      {QStringLiteral("cobra"),
                       QStringLiteral("Cobra :   "),
                       FieldKind::Choice,
                       0,
                       false,
                       {QStringLiteral("NO"), QStringLiteral("SI")}},
                  },
                  QSize(420, 200)}) {
    cLoteriar = shown(QStringLiteral("cLoteriar"));
    cgrupo = line(QStringLiteral("cgrupo"));
    cdesc = line(QStringLiteral("cdesc"));
    cobra = choice(QStringLiteral("cobra"));
    Mision = gvb::ui::named(new QLabel(this), QStringLiteral("Mision"));
    traigo = gvb::ui::named(new QLabel(this), QStringLiteral("traigo"));
    viejo = gvb::ui::named(new QLabel(this), QStringLiteral("viejo"));
    // The list form sets these hidden labels before each showing, and FormShow and save read them.
    for (QLabel* l : {Mision, traigo, viejo}) l->hide();
}

TfrmGrupos::~TfrmGrupos() {
    if (frmGrupos == this) frmGrupos = nullptr;
}

void TfrmGrupos::FormShow() {
    TfrmData& d = data();
    cLoteriar->setText(d.BDBANCA);
    const bool change = Mision->text() == u"2";
    cgrupo->setEnabled(!change);
    // The choice is reset to "NO" and Aceptar is enabled again first, because a failed read in an
    // earlier showing may have disabled it.
    cobra->setCurrentIndex(0);
    cmdAceptar->setEnabled(true);
    if (!change) return;
    // The stored flag, so that saving without touching the choice keeps it.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    QStringLiteral("SELECT ") +
                                        gvb::json::settingSql(gvb::settings::kGrupoData,
                                                              gvb::settings::key(gvb::settings::kGrupoData, "cobranza"),
                                                              [&d](const QString& v) { return d.Q(v); }) +
                                        QStringLiteral(" cobra FROM grupos_agencias WHERE grupo=") + d.Q(viejo->text()));
    if (!r) {
        // Without the stored flag a save could change it unseen: nothing is saved.
        cmdAceptar->setEnabled(false);
        gvb::showFailure(r);
        return;
    }
    // Only "1" selects "SI"; any other stored value, an empty one included, leaves "NO".
    cobra->setCurrentIndex(r.value(QStringLiteral("cobra")) == u"1" ? 1 : 0);
}

gvb::Outcome TfrmGrupos::save(TfrmData& d) {
    gvb::json::GroupDocument g;
    g.grupo = cgrupo->text();
    g.descripcion = cdesc->text();
    // "SI" at index 1 is the only choice that sends cobranza as true.
    g.cobranza = cobra->currentIndex() == 1;
    g.ban = gvb::identity::bank(d);
    g.usu = gvb::identity::cheuser2(d);
    g.tok = gvb::identity::token(d);
    const QString document = gvb::json::groupDocument(g);
    // EditGrp returns no value to check, so its outcome alone tells success from refusal.
    if (Mision->text() == u"2") return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("EditGrp"), {document});
    const gvb::Outcome r =
        d.function(gvb::Retry::Write, d.Query1, QStringLiteral("AddGrp"), {document}, QStringLiteral("yeap"));
    if (!r) return r;
    // AddGrp answers its refusal (a code that exists already, an empty one...) as its value.
    const QString yeap = r.value(QStringLiteral("yeap"));
    if (yeap == u"1") return r;
    // If yeap is empty, the refusal reads "No se pudo crear el grupo"; any other text besides "1"
    // is shown as the server sent it.
    return gvb::kit::refusal(yeap.isEmpty() ? QStringLiteral("No se pudo crear el grupo") : yeap);
}
