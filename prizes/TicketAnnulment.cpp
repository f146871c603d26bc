#include "prizes/TicketAnnulment.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/base/Statement.h"
#include "platform/Dialogs.h"

namespace gvb::prizes {

AnnulResult annulTicket(TfrmData& d, const QString& agency, const QString& ticket) {
    const Outcome open = d.function(Retry::Read, d.Query, QStringLiteral("ticket_est_lot"), {agency, ticket},
                                    QStringLiteral("nulo"));
    if (!open) {
        showFailure(open);
        return open.refused() ? AnnulResult::Refused : AnnulResult::Failed;
    }
    const QString nulo = open.value(QStringLiteral("nulo"));
    d.Query->Close();
    if (nulo != QLatin1String("0")) {
        ShowMessage(kLoteriasCerradas);
        return AnnulResult::LotteriesClosed;
    }
    const Outcome r = d.call(Retry::Write, d.Query, QStringLiteral("anularb"),
                             {ticket, agency, identity::cheuser2(d), identity::bank(d), identity::token(d)});
    d.Query->Close();
    if (!r) {
        showFailure(r);
        return r.refused() ? AnnulResult::Refused : AnnulResult::Failed;
    }
    ShowMessage(kTicketAnulado);
    return AnnulResult::Annulled;
}

}  // namespace gvb::prizes
