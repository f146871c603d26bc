#pragma once
// The annulment of one of today's tickets, as the ticket detail's confirmation and the annulment form
// run it: the console asks ticket_est_lot whether every lottery of the ticket is still open and, when
// it is, calls anularb. The server makes every check again inside its own transaction (a lottery that
// closed meanwhile, a ticket another console annulled first), so the success text shows only when
// the call succeeded; a refusal shows the server's text and a failure the lost-connection notice.
#include <QString>

class TfrmData;

namespace gvb::prizes {

inline const QString kLoteriasCerradas = QStringLiteral(" No se puede Anular Ticket...Algunas loterias Cerradas");
inline const QString kTicketAnulado = QStringLiteral(" Ticket Anulado Correctamente....");

enum class AnnulResult { Annulled, LotteriesClosed, Refused, Failed };

// Runs the check and the call on the data module's Query and shows what came of it.
AnnulResult annulTicket(TfrmData& d, const QString& agency, const QString& ticket);

}  // namespace gvb::prizes
