#include "network/RutasMod.h"

#include "core/Data.h"
#include "network/RouteOrders.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmRutasMod* frmRutasMod = nullptr;

TfrmRutasMod::TfrmRutasMod(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRutasMod"));
    setCaption(QStringLiteral(".:: Manejo de Rutas ::."));
    resize(620, 440);

    semana = named(new QLabel(this), QStringLiteral("semana"));
    xruta = named(new QLabel(this), QStringLiteral("xruta"));
    xruta->hide();
    xGrupo = named(new QComboBox(this), QStringLiteral("xGrupo"));
    xzonas = named(new gvb::ui::CheckList(this), QStringLiteral("xzonas"));

    const char* const names[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    const char* const labelNames[] = {"xxl", "xxm", "xxx", "xxj", "xxv", "xxs", "xxd"};
    QRadioButton** radios[] = {&rb1, &rb2, &rb3, &rb4, &rb5, &rb6, &rb7};
    QLabel** dayLabels[] = {&xxl, &xxm, &xxx, &xxj, &xxv, &xxs, &xxd};
    auto* week = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        *radios[i] = named(new QRadioButton(QString::fromLatin1(names[i]), this), QStringLiteral("rb%1").arg(i + 1));
        *dayLabels[i] = named(new QLabel(this), QString::fromLatin1(labelNames[i]));
        week->addWidget(*radios[i], i, 0);
        week->addWidget(*dayLabels[i], i, 1);
        on(*radios[i], &QRadioButton::clicked, [this, i] { dayClick(i); });
    }
    week->setColumnStretch(1, 1);
    rb1->setChecked(true);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* collector = new QHBoxLayout;
    collector->addWidget(new QLabel(QStringLiteral("Cobrador :"), this));
    collector->addWidget(xGrupo, 1);
    auto* body = new QHBoxLayout;
    auto* groups = new QVBoxLayout;
    groups->addWidget(new QLabel(QStringLiteral("Grupos :"), this));
    groups->addWidget(xzonas, 1);
    body->addLayout(groups, 1);
    body->addLayout(week, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(semana);
    outer->addLayout(collector);
    outer->addLayout(body, 1);
    outer->addLayout(buttons.layout());

    on(xzonas, &gvb::ui::CheckList::ClickCheck, [this] { xzonasClickCheck(); });
    on(xGrupo, &QComboBox::currentIndexChanged, [this] { xGrupoChange(); });
}

TfrmRutasMod::~TfrmRutasMod() {
    if (frmRutasMod == this) frmRutasMod = nullptr;
}

void TfrmRutasMod::FormShow() {
    // The week composed so far stays until "Aceptar", a change of collector or a day's button.
    TfrmData& d = data();
    if (!gvb::rutas::fillActiveCollectors(d, *xGrupo)) return;
    const QSignalBlocker quiet(xzonas);
    xzonas->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("SELECT grupo,descripcion FROM grupos_agencias WHERE banca=") +
                                        d.Q(d.BDBANCA) + QStringLiteral(" AND exjs(grupo_data,") + d.Q("cobranza") +
                                        QStringLiteral(") ORDER BY grupo"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    for (gvb::Query& q = *r.query(); !q.Eof(); q.Next())
        xzonas->addItem(q.FieldByName(QStringLiteral("grupo")).AsString().toUpper());
    d.Query->Close();
}

void TfrmRutasMod::refreshLabels() {
    const auto l = labels();
    const auto texts = lists();
    for (int i = 0; i < 7; ++i) l[i]->setText(*texts[i]);
}

void TfrmRutasMod::clearWeek() {
    {
        const QSignalBlocker quiet(xzonas);
        xzonas->setAllChecked(false);
    }
    for (QString* s : lists()) s->clear();
    refreshLabels();
}

void TfrmRutasMod::dayClick(int day) {
    if (day < 0 || day > 6) return;
    {
        const QSignalBlocker quiet(xzonas);
        xzonas->setAllChecked(false);
    }
    lists()[day]->clear();
    refreshLabels();
}

void TfrmRutasMod::xzonasClickCheck() {
    const auto d = days();
    int day = 0;
    for (int i = 0; i < 7; ++i)
        if (d[i]->isChecked()) day = i;
    QStringList ticked;
    for (int i : xzonas->checkedIndexes()) ticked << xzonas->item(i)->text();
    *lists()[day] = ticked.join(QLatin1Char(','));
    refreshLabels();
}

void TfrmRutasMod::xGrupoChange() { clearWeek(); }

void TfrmRutasMod::cmdAceptarClick() {
    const char* const keys[] = {"l", "m", "x", "j", "v", "s", "d"};
    std::vector<std::pair<QString, QString>> pairs{{QStringLiteral("cobrador"), xGrupo->currentText()},
                                                   {QStringLiteral("semana"), xruta->text()}};
    const auto l = labels();
    for (int i = 0; i < 7; ++i)
        pairs.emplace_back(QString::fromLatin1(keys[i]), l[i]->text().isEmpty() ? QStringLiteral("no") : l[i]->text());
    TfrmData& d = data();
    if (!gvb::rutas::showReply(d, gvb::rutas::callRoute(d, QStringLiteral("agrega"), pairs))) return;
    clearWeek();
}
