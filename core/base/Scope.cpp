/*
 * Builds the SQL text for the pickers, lists and searches over receivers, agencies, groups and
 * collectors, and returns the text without running it. When the console's Tipo is "R", most
 * statements are narrowed to the console's own BDBANCA code and the rows the database functions
 * esmirec or esmiag report as 'SI' for it; other consoles get them unfiltered. Every value is
 * quoted through the data module's Q, and typed search text first goes through likeLiteral. The
 * fixed column lists below are shared, so each caller sees the same columns whatever filter is
 * added.
 */
#include "core/base/Scope.h"

#include "core/base/Data.h"
#include "core/base/JsonText.h"
#include "core/base/Statement.h"

namespace gvb::scope {

namespace {

const QString kReceiverColumns = QStringLiteral("SELECT codigo_ban,nombre_ban FROM datos_banca");
const QString kAgencyColumns = QStringLiteral("SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca");
const QString kListColumns = QStringLiteral(
    "SELECT cobrador_age,codigo_ban,grupo,codigo_age,nombre_age,estado_age,zona,b_age_avg_ter(codigo_age) as xter,"
    "b_age_avg_por(codigo_age) as xtri,b_age_avg_gan(codigo_age) as xgan,config FROM agencias_banca");
const QString kSearchColumns =
    QStringLiteral("SELECT codigo_ban,grupo,codigo_age,nombre_age,estado_age,zona FROM agencias_banca");
// Starts with a space so it can be appended straight after a table name or a filter.
const QString kOrder = QStringLiteral(" order by codigo_ban,codigo_age");

// The state filter of a statement that has a WHERE already (and) or not yet (where).
QString statusAnd(const TfrmData& d, const QString& status) {
    // An empty status adds nothing, so that case selects every state.
    return status.isEmpty() ? QString() : QStringLiteral(" and estado_age=") + d.Q(status);
}
QString statusWhere(const TfrmData& d, const QString& status) {
    return status.isEmpty() ? QString() : QStringLiteral(" where estado_age=") + d.Q(status);
}

// " WHERE esmiag(codigo_age,bank)='SI'": the agencies of the console's sub-tree.
QString ownAgencies(const TfrmData& d) {
    return QStringLiteral(" WHERE esmiag(codigo_age,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
}

// The three search boxes, each matched from its start, the typed text taken literally; the
// brackets group the terms that were given.
QString searchTerms(const TfrmData& d, const QString& receiver, const QString& code, const QString& name) {
    // Each pattern is the literal text followed by '%', so it only matches values that start with
    // what was typed.
    auto pattern = [&](const QString& typed) { return d.Q(likeLiteral(typed) + QLatin1Char('%')); };
    QString t;
    const bool hasReceiver = !receiver.isEmpty();
    const bool hasCode = !code.isEmpty();
    // The first term that is present opens the bracket and the last one closes it. Receiver "01"
    // and name "PE" give " and (codigo_ban like Q(01%) and nombre_age like Q(PE%))"; with no terms
    // the result is empty.
    if (hasReceiver) t += QStringLiteral(" and (codigo_ban like ") + pattern(receiver);
    if (hasCode) t += (hasReceiver ? QStringLiteral(" and codigo_age like ") : QStringLiteral(" and (codigo_age like ")) +
                      pattern(code);
    if (!name.isEmpty()) {
        t += (hasReceiver || hasCode ? QStringLiteral(" and nombre_age like ") : QStringLiteral(" and (nombre_age like ")) +
             pattern(name) + QLatin1Char(')');
    } else if (hasReceiver || hasCode) {
        t += QLatin1Char(')');
    }
    return t;
}

}  // namespace

bool isSubBankConsole(const TfrmData& d) { return d.Tipo == QLatin1String("R"); }

bool isHeadOffice(const TfrmData& d) { return d.BDBANCA == kHeadOfficeCode; }

// A sub-bank console starts on its own code followed by a space, which is the first word of its
// list entry; other consoles start on the "all" entry.
QString receiverStart(const TfrmData& d, const QString& allText) {
    return isSubBankConsole(d) ? d.BDBANCA + QLatin1Char(' ') : allText;
}

bool meansAll(const QString& choice, const QString& allText) { return choice.isEmpty() || choice == allText; }

// ExtraRow lists only the receivers under the console. Any other Own value also takes the
// console's own receiver row.
QString receiverPicker(const TfrmData& d, Own own) {
    if (!isSubBankConsole(d)) return kReceiverColumns;
    const QString below = QStringLiteral("esmirec(codigo_ban,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
    if (own == Own::ExtraRow) return kReceiverColumns + QStringLiteral(" where ") + below;
    return kReceiverColumns + QStringLiteral(" where codigo_ban=") + d.Q(d.BDBANCA) + QStringLiteral(" or ") + below;
}

QString activeReceivers(const TfrmData& d) {
    const QString active = kReceiverColumns + QStringLiteral(" where estado_ban=") + d.Q("A");
    if (!isSubBankConsole(d)) return active;
    return active + QStringLiteral(" and esmirec(codigo_ban,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
}

QString consoleReceivers(const TfrmData& d) {
    if (!isSubBankConsole(d)) return kReceiverColumns + QStringLiteral(" order by codigo_ban");
    return kReceiverColumns + QStringLiteral(" where codigo_ban=") + d.Q(d.BDBANCA);
}

QString agencyPicker(const TfrmData& d) {
    if (!isSubBankConsole(d)) return kAgencyColumns;
    return kAgencyColumns + QStringLiteral(" WHERE esmiag(CODigo_AGE,") + d.Q(d.BDBANCA) + QStringLiteral(")=") +
           d.Q("SI");
}

// A specific choice is passed through TfrmData::mino before it is compared with codigo_ban. "All"
// gives every agency on a normal console, or only the console's directly owned agencies on a
// sub-bank one.
QString agenciesOfReceiver(const TfrmData& d, const QString& choice, const QString& allText) {
    if (!meansAll(choice, allText))
        return kAgencyColumns + QStringLiteral(" WHERE codigo_ban=") + d.Q(TfrmData::mino(choice));
    if (!isSubBankConsole(d)) return kAgencyColumns;
    return kAgencyColumns + QStringLiteral(" WHERE codigo_ban=") + d.Q(d.BDBANCA);
}

// The code is the first word of the choice, so "05 Central" gives "05". A head-office code, or
// "all" on a normal console, applies no sub-tree filter.
QString agenciesOfSubTree(const TfrmData& d, const QString& choice, const QString& allText) {
    const QString code = !meansAll(choice, allText) ? choice.trimmed().section(QLatin1Char(' '), 0, 0)
                         : isSubBankConsole(d)       ? d.BDBANCA
                                                     : QString();
    const QString order = QStringLiteral(" ORDER BY codigo_age");
    if (code.isEmpty() || code == kHeadOfficeCode) return kAgencyColumns + order;
    return kAgencyColumns + QStringLiteral(" WHERE esmiag(codigo_age,") + d.Q(code) + QStringLiteral(")=") + d.Q("SI") +
           order;
}

QString agencyList(const TfrmData& d, const QString& status) {
    if (!isSubBankConsole(d)) return kListColumns + statusWhere(d, status) + kOrder;
    // The sub-bank form already has a WHERE, which is why it takes the " and" status filter.
    return kListColumns + ownAgencies(d) + statusAnd(d, status) + kOrder;
}

QString agencyListAllColumns(const TfrmData& d, const QString& status) {
    const QString all = QStringLiteral("SELECT * FROM agencias_banca");
    if (!isSubBankConsole(d)) return all + statusWhere(d, status) + kOrder;
    return all + ownAgencies(d) + statusAnd(d, status) + kOrder;
}

QString agencySearch(const TfrmData& d, const QString& status, const QString& receiver, const QString& code,
                     const QString& name) {
    const QString terms = searchTerms(d, receiver, code, name) + statusAnd(d, status);
    // This condition only exists to supply a WHERE, so the search terms and status, each starting
    // with " and", can follow it.
    if (!isSubBankConsole(d)) return kSearchColumns + QStringLiteral(" where codigo_age<>") + d.Q("") + terms;
    return kSearchColumns + ownAgencies(d) + terms;
}

QString agencySearchAllColumns(const TfrmData& d, const QString& status, const QString& receiver,
                               const QString& code, const QString& name) {
    const QString terms = searchTerms(d, receiver, code, name) + statusAnd(d, status);
    if (!isSubBankConsole(d))
        return QStringLiteral("SELECT * FROM agencias_banca where codigo_age<>") + d.Q("") + terms;
    return QStringLiteral("SELECT * from agencias_banca") + ownAgencies(d) + terms;
}

QString agencyPrint(const TfrmData& d, const QString& status) {
    if (!isSubBankConsole(d))
        return QStringLiteral("SELECT codigo_ban,grupo,codigo_age,nombre_age,estado_age FROM agencias_banca") +
               statusWhere(d, status);
    // A sub-bank console prints only agencies whose codigo_ban is its own, not the wider esmiag
    // sub-tree.
    return QStringLiteral("SELECT * FROM agencias_banca WHERE codigo_ban=") + d.Q(d.BDBANCA) + statusAnd(d, status);
}

QString agencyOwners(const TfrmData& d) {
    // Only receivers for which b_rec_age_dir returns 1 are listed. A sub-bank console also needs
    // the receiver to be its own or under it.
    if (!isSubBankConsole(d)) return QStringLiteral("Select * from datos_banca where b_rec_age_dir(codigo_ban)=1");
    const QString bank = d.Q(d.BDBANCA);
    return QStringLiteral("SELECT * from datos_banca where (b_rec_age_dir(codigo_ban)=1 and esmirec(codigo_ban,") +
           bank + QStringLiteral(")=") + d.Q("SI") + QStringLiteral(") or (codigo_ban=") + bank +
           QStringLiteral(" and b_rec_age_dir(codigo_ban)=1)");
}

// The cobra column comes from the "cobranza" key of the group settings, which settingSql reads
// with Q as its quoting. This list is filtered by banca on every console type.
QString groupList(const TfrmData& d) {
    return QStringLiteral("SELECT grupo, descripcion, ") +
           gvb::json::settingSql(gvb::settings::kGrupoData, gvb::settings::key(gvb::settings::kGrupoData, "cobranza"),
                                 [&d](const QString& v) { return d.Q(v); }) +
           QStringLiteral(" cobra FROM grupos_agencias WHERE banca=") + d.Q(d.BDBANCA);
}

QString groupChoices(const TfrmData& d, GroupColumns columns) {
    const bool all = columns == GroupColumns::All;
    const QString select = all ? QStringLiteral("SELECT * FROM grupos_agencias") : QStringLiteral("SELECT grupo FROM grupos_agencias");
    if (!isSubBankConsole(d)) return select;
    // GroupColumns::All selects every column; any other value selects only grupo. Only sub-bank
    // consoles are filtered by banca.
    return select + (all ? QStringLiteral(" where banca=") : QStringLiteral(" WHERE banca=")) + d.Q(d.BDBANCA);
}

QString collectorChoices(const TfrmData& d) {
    const QString select = QStringLiteral("SELECT codigo_cob, nombres_cob FROM cobrador_banca");
    if (!isSubBankConsole(d)) return select;
    const QString bank = d.Q(d.BDBANCA);
    return select + QStringLiteral(" WHERE codigo_ban=") + bank + QStringLiteral(" or esmirec(codigo_ban,") + bank +
           QStringLiteral(")=") + d.Q("SI");
}

// all=false gives the console's own collectors on every console type. all=true gives every
// collector on a normal console, or its own and those under it on a sub-bank one.
QString collectorList(const TfrmData& d, bool all) {
    const QString select = QStringLiteral("SELECT * FROM cobrador_banca");
    const QString bank = d.Q(d.BDBANCA);
    if (!all) return select + QStringLiteral(" WHERE codigo_ban=") + bank;
    if (!isSubBankConsole(d)) return select;
    return select + QStringLiteral(" WHERE (codigo_ban=") + bank + QStringLiteral(" or esmirec(codigo_ban,") + bank +
           QStringLiteral(")=") + d.Q("SI") + QLatin1Char(')');
}

}  // namespace gvb::scope
