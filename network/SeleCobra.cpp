#include "network/SeleCobra.h"

#include "core/Data.h"
#include "core/base/Scope.h"

#include <QLabel>

TfrmSeleCobra* frmSeleCobra = nullptr;

TfrmSeleCobra::TfrmSeleCobra(QWidget* parent)
    : TickChoice(parent, QStringLiteral("frmSeleCobra"), QStringLiteral(".:: Seleccion Cobrador ::.")) {}

TfrmSeleCobra::~TfrmSeleCobra() {
    if (frmSeleCobra == this) frmSeleCobra = nullptr;
}

void TfrmSeleCobra::FormShow() {
    start();
    TfrmData& d = data();
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query, gvb::scope::collectorChoices(d) + QStringLiteral(" ORDER BY codigo_cob"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    QStringList items, codes;
    int ticked = -1;
    for (gvb::Query& q = *r.query(); !q.Eof(); q.Next()) {
        const QString code = q.FieldByName(QStringLiteral("codigo_cob")).AsString();
        if (QString::compare(code.trimmed(), trai->text().trimmed(), Qt::CaseInsensitive) == 0) ticked = int(codes.size());
        items << code + QLatin1Char(' ') + q.FieldByName(QStringLiteral("nombres_cob")).AsString().toUpper();
        codes << code;
    }
    d.Query->Close();
    offer(items, codes, ticked);
}
