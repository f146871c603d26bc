#include "network/SeleGrupo.h"

#include "core/Data.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

TfrmSeleGrupo* frmSeleGrupo = nullptr;

namespace {

// Codes compare as the database compares them: case and trailing blanks aside.
bool seleGrupoSame(const QString& a, const QString& b) {
    auto norm = [](QString s) {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        return s;
    };
    return QString::compare(norm(a), norm(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

TfrmSeleGrupo::TfrmSeleGrupo(QWidget* parent)
    : TickList(parent, QStringLiteral("frmSeleGrupo"), QStringLiteral(".:: Seleccion de Grupo ::.")) {}

TfrmSeleGrupo::~TfrmSeleGrupo() {
    if (frmSeleGrupo == this) frmSeleGrupo = nullptr;
}

QStringList TfrmSeleGrupo::codesOf(const QString& groups) {
    QStringList codes;
    if (!groups.startsWith(QLatin1Char('/'))) return codes;
    const QStringList parts = groups.split(QLatin1Char('/'));
    // "/a/b/" splits into "", "a", "b", "": the codes lie between the first and the last slash.
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) codes << parts[i];
    return codes;
}

void TfrmSeleGrupo::FormShow() {
    sinada = trai->text();
    gru->clear();
    listado->clear();
    Memo1->setLines({});
    TfrmData& d = data();
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query, gvb::scope::groupChoices(d) + QStringLiteral(" ORDER BY grupo"));
    cmdAceptar->setEnabled(r.ok());
    if (!r) {
        // An empty list would answer "no group": only "Cerrar" (the caller's text) is left.
        gvb::showFailure(r);
        return;
    }
    QStringList codes;
    for (gvb::Query& q = *r.query(); !q.Eof(); q.Next()) {
        const QString code = q.FieldByName(QStringLiteral("grupo")).AsString();
        listado->addItem(code + QLatin1Char(' ') + q.FieldByName(QStringLiteral("descripcion")).AsString().toUpper());
        codes << code;
    }
    d.Query->Close();
    Memo1->setLines(codes);
    for (const QString& wanted : codesOf(sinada))
        for (qsizetype i = 0; i < codes.size(); ++i)
            if (seleGrupoSame(codes[i], wanted)) listado->setChecked(int(i), true);
}

void TfrmSeleGrupo::cmdAceptarClick() {
    const QStringList codes = Memo1->Lines();
    QString text;
    for (int i : listado->checkedIndexes())
        if (i < codes.size()) text += QLatin1Char('/') + codes[i];
    // A sub-bank console is offered only its own bank's groups: the agency's groups of other banks,
    // which the user could not see, stay as they were.
    if (gvb::scope::isSubBankConsole(data()))
        for (const QString& code : codesOf(sinada))
            if (!std::any_of(codes.begin(), codes.end(), [&](const QString& c) { return seleGrupoSame(c, code); }))
                text += QLatin1Char('/') + code;
    if (!text.isEmpty()) text += QLatin1Char('/');
    gru->setText(text);
    setModalResult(gvb::ui::mrOk);
}

void TfrmSeleGrupo::reject() {
    gru->setText(sinada);
    TForm::reject();
}
