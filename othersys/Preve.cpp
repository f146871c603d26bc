#include "othersys/Preve.h"

#include "core/Diro.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/QueryThread.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/QtRegional.h"
#include "reports/ReportForm.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

TfrmPreve* frmPreve = nullptr;
TfrmPreve1* frmPreve1 = nullptr;

using gvb::ui::ColumnKind;
using gvb::ui::named;
namespace pv = gvb::othersys::preview;

namespace {

QString columnName(int i) { return QStringLiteral("c%1").arg(i); }

// The "Accion" cell of a marked line; of one the closing would set aside for want of room for its
// code's fixed charges and loans, that reason.
const QString kNotProcessed = QStringLiteral("NO SE PROCESA");
const QString kNoRoom = QString::fromUtf8(pv::kNoRoomMark.data(), static_cast<qsizetype>(pv::kNoRoomMark.size()));

// What a statement of a query thread came to, as a call on this thread would have said it: a lock
// conflict in our words (kLockConflictText), never the server's.
gvb::Outcome outcomeOf(const gvb::db::Error& e) {
    return {e.sqlstate == "45000" ? gvb::Outcome::Kind::Refused : gvb::Outcome::Kind::Failed, nullptr,
            gvb::lockConflictAsText(e)};
}

}  // namespace

TfrmPreve1::TfrmPreve1(QWidget* parent)
    : TypedConfirmForm(parent, {QStringLiteral("frmPreve1"), QStringLiteral(".:: Mensaje de Advertencia ::."),
                                {{QStringLiteral("** ADVERTENCIA **")},
                                 {QStringLiteral("SERA PROCESADA LA INFORMACION")},
                                 {QStringLiteral("PREVISUALIZADA EN ESTE REPORTE")},
                                 {{}, QStringLiteral("xproce")},
                                 {{}, QStringLiteral("xquien")},
                                 {{}, QStringLiteral("xsistema")},
                                 {{}, QStringLiteral("xfilas")},
                                 {QStringLiteral("ESTA COMPLETAMENTE SEGURO DE PROCESAR??")},
                                 {QStringLiteral("SI o NO??")}}}) {
    xproce = label(QStringLiteral("xproce"));
    xquien = label(QStringLiteral("xquien"));
    xsistema = label(QStringLiteral("xsistema"));
    xfilas = label(QStringLiteral("xfilas"));
}

TfrmPreve1::~TfrmPreve1() {
    if (frmPreve1 == this) frmPreve1 = nullptr;
}

TfrmPreve::TfrmPreve(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmPreve"));
    setCaption(QStringLiteral(".:: Previsualizar Reportes Otros Sistemas ::."));
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    xruta = named(new QLineEdit(this), QStringLiteral("xruta"));
    xfecha = named(new QLabel(this), QStringLiteral("xfecha"));
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    std::vector<gvb::ui::GridColumn> cols;
    for (int i = 0; i <= 10; ++i) cols.push_back({columnName(i), QString::number(i), ColumnKind::Text, i == 0 ? 30 : 90});
    // "Accion" is as wide as its bold mark, so a marked line reads whole.
    QFont bold = Lista->font();
    bold.setBold(true);
    const int actionWidth = std::max(
        {70, QFontMetrics(bold).horizontalAdvance(kNotProcessed) + 16, QFontMetrics(bold).horizontalAdvance(kNoRoom) + 16});
    cols.push_back({QStringLiteral("accion"), QStringLiteral("Accion"), ColumnKind::Text, actionWidth});
    cols.push_back({QStringLiteral("M"), QStringLiteral("M"), ColumnKind::Integer, 0, {}, false});
    Lista->SetColumns(cols);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Fecha :"), this), 0, 0);
    top->addWidget(fecha, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), this), 0, 2);
    top->addWidget(xbr, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Sistema Alterno:"), this), 1, 0);
    top->addWidget(systems.ajustes, 1, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Ruta Archivo :"), this), 2, 0);
    top->addWidget(xruta, 2, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Fecha del Archivo :"), this), 3, 0);
    top->addWidget(xfecha, 3, 1, 1, 3);

    auto* totals = new QHBoxLayout;
    totals->addSpacing(120);
    for (int i = 2; i <= 10; ++i) {
        xt[i] = named(new QLabel(this), QStringLiteral("xt%1").arg(i));
        xt[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(xt[i], 1);
    }
    totals->addStretch(1);

    Panel4 = named(new QFrame(this), QStringLiteral("Panel4"));
    Ga = named(new QProgressBar(Panel4), QStringLiteral("Ga"));
    (new QVBoxLayout(Panel4))->addWidget(Ga);
    Panel4->hide();

    gvb::ui::ButtonRow buttons(this);
    busco = buttons.add(QStringLiteral("Pre-Visualizar"), QStringLiteral("busco"), [this] { buscoClick(); });
    Button2 = buttons.add(QStringLiteral("Explorar..."), QStringLiteral("Button2"), [this] { Button2Click(); });
    proce = buttons.add(QStringLiteral("Procesar"), QStringLiteral("proce"), [this] { proceClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lista, 1);
    outer->addLayout(totals);
    outer->addWidget(Panel4);
    outer->addLayout(buttons.layout());
    resize(1100, 560);

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    systems.onChoose([this] { ajustesChange(); });
    // A preview holds for the file and the day it was made of: another one leaves nothing to process.
    on(fecha, &QDateEdit::dateChanged, [this] { limpio(); });
    on(xruta, &QLineEdit::textChanged, [this] { limpio(); });
}

TfrmPreve::~TfrmPreve() {
    if (frmPreve == this) frmPreve = nullptr;
}

void TfrmPreve::limpio() {
    Panel4->hide();
    proce->setEnabled(false);
    Lista->ClearRows();
    preview_ = {};
    for (int i = 2; i <= 10; ++i) xt[i]->clear();
}

void TfrmPreve::FormShow() {
    TfrmData& d = data();
    limpio();
    systems.ajustes->clear();
    xruta->clear();
    xfecha->clear();
    layout_.reset();
    layoutProblem_.clear();
    xno = 0;
    fecha->setDate(d.SDate());
    cLoteriar->setText(d.BDBANCA + u' ');
    xbr->setText(cLoteriar->text());
    systems.fill(d, d.BDBANCA);
}

void TfrmPreve::xbrClick() {
    TfrmData& d = data();
    const bool subBank = gvb::scope::isSubBankConsole(d);
    const auto a = gvb::pickReceiver(
        xbr, cLoteriar,
        {gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow), this, 180, 90, subBank ? d.BDBANCA : QString()});
    if (!a.chosen()) return;
    xfecha->clear();
    xruta->clear();
    limpio();
    layout_.reset();
    layoutProblem_.clear();
    systems.fill(d, a.code);
}

void TfrmPreve::showFileDate() {
    const QFileInfo f(xruta->text());
    xfecha->setText(f.isFile() ? gvb::regional::shortDateTime(f.lastModified()) : QString());
}

void TfrmPreve::ajustesChange() {
    TfrmData& d = data();
    limpio();
    xfecha->clear();
    layout_.reset();
    layoutProblem_ = QStringLiteral("El sistema no tiene formato de importacion definido");
    // The chosen entry's own row: its id names it whatever bank owns it.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("select * from cargos_concepto where id=") + d.Q(systems.id()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    if (!q.Eof()) {
        pv::LayoutRow row;
        row.lineaIni = q.FieldByName("linea_ini").AsString().toStdString();
        if (q.hasField(QStringLiteral("cargo_data"))) row.cargoData = q.FieldByName("cargo_data").AsString().toStdString();
        for (int i = 1; i <= 10; ++i) row.c[i] = q.FieldByName(columnName(i)).AsString().toStdString();
        xruta->setText(q.FieldByName("ruta_def").AsString());
        pv::LayoutResult l = pv::layoutOf(row);
        layout_ = l.layout;
        layoutProblem_ = QString::fromStdString(l.problem);
    }
    q.Close();
    if (QFileInfo(xruta->text()).isFile()) {
        showFileDate();
    } else {
        ShowMessage(xruta->text().trimmed().isEmpty()
                        ? QStringLiteral("El sistema no tiene definido en su configuracion el archivo a importar")
                        : QStringLiteral("El archivo definido en la configuracion del sistema no existe: ") + xruta->text());
        xruta->clear();
    }
}

// The preview's work in the query thread: the file read by the layout, the system's codes read on a
// connection of its own, the lines marked: by their codes, then those the closing would set aside for
// want of room for their code's fixed charges and loans (the server's rule, asked once for the day).
struct TfrmPreve::PreviewJob {
    pv::Layout layout;
    std::string path;
    std::string codesSql;
    QString system;
    QDate day;
    gvb::db::ConnectParams params;
    pv::Preview preview;
    std::string problem;   // the file's or the layout's message
    gvb::db::Error error;  // the codes could not be read

    void run() {
        pv::PreviewResult read = pv::readPreview(path, layout);
        if (!read.preview) {
            problem = read.problem;
            return;
        }
        preview = std::move(*read.preview);
        if (!preview.problem.empty()) {
            problem = preview.problem;
            return;
        }
        gvb::db::Connection c;
        std::vector<gvb::db::ResultSet> sets;
        if (!c.connect(params) || !c.execute(codesSql, &sets)) {
            error = c.lastError();
            return;
        }
        // The system's codes, then the file's, keyed alike: as the server compares codes (case, accents
        // and blanks aside), so that a line the server takes for a code is looked up as that code.
        std::vector<std::string_view> all;
        std::vector<pv::CodeInfo> infos;
        for (const gvb::db::ResultSet& rs : sets)
            for (const gvb::db::Row& r : rs.rows)
                if (r.size() >= 5 && r[0]) {
                    all.push_back(*r[0]);
                    infos.emplace_back(r[1].value_or(std::string()) == "SI", r[2].value_or(std::string()),
                                       r[3].value_or(std::string()) == "1", r[4].value_or(std::string()) == "1");
                }
        const std::size_t systemCodes = all.size();
        for (std::size_t i = 0; i < preview.rows.size(); ++i)
            if (const std::string_view code = preview.rows[i][layout.codeColumn]; !code.empty()) all.push_back(code);
        std::vector<std::string> keys;
        if (!gvb::othersys::ImportSender::codeKeys(c, all, keys)) {
            error = c.lastError();
            return;
        }
        std::unordered_map<std::string, std::size_t> byKey;
        for (std::size_t i = 0; i < systemCodes; ++i) byKey.emplace(keys[i], i);
        pv::Codes codes;
        for (std::size_t i = systemCodes; i < all.size(); ++i)
            if (const auto k = byKey.find(keys[i]); k != byKey.end()) codes.emplace(std::string(all[i]), infos[k->second]);
        pv::markCodes(preview, layout, codes);
        if (!gvb::othersys::ImportSender::markNoRoom(c, preview, layout, codes, system, day)) error = c.lastError();
    }
};

void TfrmPreve::setBusy(bool busy) {
    if (busy) proceWas_ = proce->isEnabled();
    busy_ = busy;
    for (QWidget* w : std::initializer_list<QWidget*>{busco, Button2, BitBtn1, cmdCerrar, xbr, systems.ajustes, fecha,
                                                      xruta})
        w->setEnabled(!busy);
    proce->setEnabled(!busy && proceWas_);
}

void TfrmPreve::buscoClick() {
    if (busy_) return;
    if (!systems.chosen()) {
        ShowMessage(QStringLiteral("Debe seleccionar un Sistema Alterno..."));
        return;
    }
    if (!layout_) {
        ShowMessage(layoutProblem_);
        return;
    }
    TfrmData& d = data();
    // The system's codes, each with what the server checks of a line for it (the lines go as this
    // console's bank): whether it lies strictly below the bank (an agency of its tree, a sub-bank below
    // it, never its own code), and which bank above it closed its line of the day, if one did. Which
    // lines may leave a code short or out of range the server tells over all of them (markNoRoom).
    const QString bank = d.Q(gvb::identity::bank(d)), id = d.Q(systems.id()), day = d.Q(fecha->Date());
    const QString closedAbove = QStringLiteral(" and h.fecha=") + day +
                                QStringLiteral(" and h.cod_agencia=p.cod_agencia and esmirec(") + bank +
                                QStringLiteral(",h.banca)=") + d.Q("SI");
    auto job = std::make_shared<PreviewJob>();
    job->layout = *layout_;
    job->path = xruta->text().toStdString();
    job->codesSql =
        (QStringLiteral("select p.cod_2,esmiag(p.cod_agencia,") + bank +
         QStringLiteral(") as red,(select h.banca from historico_sistemas_age h where h.id_sistema=") + id + closedAbove +
         QStringLiteral(") as cerrado,0 as propio,0 as cuida from porcentaje_sistemas_age p where p.ide_sistema=") + id +
         QStringLiteral(" union all select p.cod_2,esmirec(p.cod_agencia,") + bank +
         QStringLiteral("),(select h.banca from historico_sistemas_rec h where h.id_sistema=") + id + closedAbove +
         QStringLiteral(" and h.origen=") + d.Q("I") + QStringLiteral("),p.cod_agencia=") + bank +
         QStringLiteral(",0 from porcentaje_sistemas_rec p where p.ide_sistema=") + id)
            .toStdString();
    job->system = systems.id();
    job->day = fecha->Date();
    job->params = d.connectParams();
    limpio();   // the preview before goes: a file refused now leaves nothing to process
    runJob(job, &TfrmPreve::previewDone);
}

template <typename Job>
void TfrmPreve::runJob(std::shared_ptr<Job> job, void (TfrmPreve::*done)(Job&)) {
    setBusy(true);
    QPointer<TfrmPreve> self(this);
    TQueryThread::Create([job] { job->run(); },
                         [self, job, done] {
                             if (self) (self->*done)(*job);
                         },
                         [self](const QString& message) {
                             if (!self) return;
                             self->Panel4->hide();
                             self->setBusy(false);
                             ShowMessage(message);
                         });
}

void TfrmPreve::previewDone(PreviewJob& job) {
    if (!job.error.empty()) {
        setBusy(false);
        gvb::showFailure(outcomeOf(job.error));
        return;
    }
    if (!job.problem.empty()) {
        setBusy(false);
        ShowMessage(QString::fromStdString(job.problem));
        return;
    }
    preview_ = std::move(job.preview);
    Lista->ClearRows();
    xno = preview_.ignored;
    const int marks = Lista->ColumnOf(QStringLiteral("M"));
    const int action = Lista->ColumnOf(QStringLiteral("accion"));
    // A day of tens of thousands of lines goes into the grid a slice at a time: the window answers.
    const int code = layout_ ? layout_->codeColumn : 1;
    // After the file's lines, each row of the day the closing would take away and keep: its code and the
    // closing's words, in red as a marked line.
    gvb::fillGridInSlices(
        *Lista, static_cast<int>(preview_.rows.size() + preview_.kept.size()),
        [this, marks, action, code](int row) {
            if (static_cast<std::size_t>(row) >= preview_.rows.size()) {
                const auto& [cod2, why] = preview_.kept[static_cast<std::size_t>(row) - preview_.rows.size()];
                Lista->Cells(marks, row) = QStringLiteral("1");
                Lista->Cells(code, row) = QString::fromStdString(cod2);
                Lista->Cells(code, row).setFontColor(QColor(Qt::red));
                Lista->Cells(action, row) = kNoRoom;
                Lista->Cells(action, row).setFontColor(QColor(Qt::red));
                Lista->Cells(action, row).setBold(true);
                return;
            }
            const pv::Grid::Row line = preview_.rows[static_cast<std::size_t>(row)];
            const bool marked = !preview_.marks[static_cast<std::size_t>(row)].empty();
            Lista->Cells(marks, row) = QString::number(marked ? 1 : 0);
            for (int c = 1; c < pv::kGridColumns - 1; ++c) {
                const std::string_view field = line[c];
                if (!field.empty())
                    Lista->Cells(c, row) = QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
                // Red, drawn by the grid in a tint of red that reads on the cell's fill.
                if (marked) Lista->Cells(c, row).setFontColor(QColor(Qt::red));
            }
            if (marked) {
                const std::string& why = preview_.marks[static_cast<std::size_t>(row)];
                Lista->Cells(action, row) = why.starts_with(pv::kNoRoomMark) ? kNoRoom : kNotProcessed;
                Lista->Cells(action, row).setFontColor(QColor(Qt::red));
                Lista->Cells(action, row).setBold(true);
            }
        },
        [this] { previewShown(); });
}

void TfrmPreve::previewShown() {
    setBusy(false);
    const pv::Preview& p = preview_;
    // Nothing to send when every line is marked.
    proce->setEnabled(Lista->RowCount() - static_cast<int>(p.kept.size()) >= 2 &&
                      p.marked() < static_cast<int>(p.rows.size()));
    for (int i = 2; i <= 10; ++i) xt[i]->setText(gvb::rep::money(p.totals[i]));
    // Named now, before "Procesar": the lines that will not be sent, and the rows of the day the closing
    // will keep though the file drops them.
    constexpr int kShown = 30;
    const auto listed = [](const QString& heading, const QStringList& lines) {
        QString text = heading.arg(lines.size());
        for (int i = 0; i < lines.size() && i < kShown; ++i) text += QStringLiteral("\r\n") + lines[i];
        if (lines.size() > kShown) text += QStringLiteral("\r\n... y %1 mas").arg(lines.size() - kShown);
        return text;
    };
    QStringList parts;
    if (p.marked() > 0) parts << listed(QStringLiteral("Filas marcadas en rojo, que no se procesaran (%1):"), markedLines());
    if (!p.kept.empty()) {
        QStringList kept;
        for (const std::string& l : p.keptLines()) kept << QString::fromStdString(l);
        parts << listed(QStringLiteral("Filas del dia que este cierre quitaria y que mantendra como estaban (%1):"), kept);
    }
    if (!parts.isEmpty()) ShowMessage(parts.join(QStringLiteral("\r\n\r\n")));
}

QStringList TfrmPreve::markedLines() const {
    QStringList out;
    if (!layout_) return out;
    for (const std::string& l : preview_.markedLines(*layout_)) out << QString::fromStdString(l);
    return out;
}

void TfrmPreve::Button2Click() {
    auto& f = gvb::ui::single<TfrmDiro>();
    f.ShowModal();
    if (f.sena != 1) return;
    xruta->setText(f.chosenPath());
    showFileDate();
}

QString TfrmPreve::summary() const {
    QString s = QStringLiteral("Procesado el archivo : ") + xruta->text() + QStringLiteral(" para el Sitema : ") +
                systems.name() + QStringLiteral(" en la fecha : ") + gvb::regional::shortDate(fecha->Date()) +
                QStringLiteral(" Filas Ignoradas = ") + QString::number(xno + preview_.marked()) +
                QStringLiteral(" Con los siguientes Totales : C2= ") + xt[2]->text();
    for (int i = 3; i <= 10; ++i) s += QStringLiteral(" C%1= ").arg(i) + xt[i]->text();
    return s;
}

void TfrmPreve::proceClick() {
    if (busy_) return;
    TfrmData& d = data();
    const QDate day = fecha->Date();
    const QString bank = gvb::identity::bank(d);
    // A closing of the day by a bank above this one first: the day is closed for this bank, and the server
    // refuses its import. Else the closings this import replaces: this bank's and those of every bank of
    // its tree (a closing replaces the lines of the banks below it), the latest first.
    const QString above = QStringLiteral("(banca<>") + d.Q(bank) + QStringLiteral(" and (banca=") + d.Q("0001") +
                          QStringLiteral(" or esmirec(") + d.Q(bank) + QStringLiteral(",banca)=") + d.Q("SI") +
                          QStringLiteral("))");
    const gvb::Outcome before =
        d.select(gvb::Retry::Read, d.Query1,
                 QStringLiteral("select *, ") + above +
                     QStringLiteral(" as arriba from cierres_sistemas where ide_sistema=") + d.Q(systems.id()) +
                     QStringLiteral(" and fecha=") + d.Q(day) + QStringLiteral(" and (banca=") + d.Q(bank) +
                     QStringLiteral(" or esmirec(banca,") + d.Q(bank) + QStringLiteral(")=") + d.Q("SI") +
                     QStringLiteral(" or ") + above + QStringLiteral(") order by arriba desc, fecha_eje desc, banca"));
    if (!before) {
        gvb::showFailure(before);
        return;
    }
    auto& ask = gvb::ui::single<TfrmPreve1>();
    ask.xquien->clear();
    gvb::Query& q = *before.query();
    if (q.Eof()) {
        ask.xproce->setText(QStringLiteral("Por Primera Vez..."));
    } else if (q.FieldByName(QStringLiteral("arriba")).AsInteger() != 0) {
        const QString text = QStringLiteral("El dia ya lo cerro la banca ") +
                             q.FieldByName(QStringLiteral("banca")).AsString() + QStringLiteral(" el : ") +
                             gvb::regional::shortDateTime(q.FieldByName(QStringLiteral("fecha_eje")).AsDateTime()) +
                             QStringLiteral(" (Ejecutado Por : ") + q.FieldByName(QStringLiteral("quien")).AsString() +
                             QStringLiteral("): solo ella o una banca superior lo cambia");
        q.Close();
        ShowMessage(text);
        return;
    } else {
        // Each closing replaced: its bank, when it was made and by whom.
        QStringList banks, who;
        QString latest;
        for (; !q.Eof(); q.Next()) {
            const QString when = gvb::regional::shortDateTime(q.FieldByName(QStringLiteral("fecha_eje")).AsDateTime());
            if (latest.isEmpty()) latest = when;
            banks << q.FieldByName(QStringLiteral("banca")).AsString() + QStringLiteral(" del ") + when;
            who << q.FieldByName(QStringLiteral("quien")).AsString();
        }
        ask.xproce->setText(QStringLiteral("Reemplazara al Cierre del : ") + latest +
                            (banks.size() > 1 || banks.value(0).section(' ', 0, 0) != bank
                                 ? QStringLiteral(" (cierres de ") + banks.join(QStringLiteral(", ")) + QStringLiteral(")")
                                 : QString()));
        ask.xquien->setText(QStringLiteral("Ejecutado Por : ") + who.join(QStringLiteral(", ")));
    }
    q.Close();
    const int marked = Lista->RowCount() > 0 ? preview_.marked() : 0;
    if (marked > 0 &&
        !Confirm(QStringLiteral("Advertencia"),
                 QStringLiteral("Hay %1 filas marcadas que no se procesaran (los importes que no se leen o los codigos "
                                "que no se reconocen no se cuentan como 0)%2.\r\nProcesar el dia sin ellas?")
                     .arg(marked)
                     .arg(xno > 0 ? QStringLiteral("; con las %1 que el formato deja fuera, %2 filas ignoradas")
                                        .arg(xno)
                                        .arg(xno + marked)
                                  : QString()),
                 gvb::ui::Icon::Warning, false))
        return;
    ask.xsistema->setText(systems.name() + QStringLiteral(" Para Fecha : ") + gvb::regional::shortDate(day));
    ask.xfilas->setText(QStringLiteral("FILAS IGNORADAS : ") + QString::number(xno + marked));
    ask.ShowModal();
    if (ask.marca != 1) {
        limpio();
        return;
    }

    const QString heading = summary();
    auto job = std::make_shared<gvb::othersys::ImportSender>(d.connectParams(), std::move(preview_),
                                                             layout_ ? *layout_ : pv::Layout{});
    job->system = systems.id();
    job->day = day;
    job->user = gvb::identity::cheuser(d);
    job->bank = bank;
    job->token = gvb::identity::token(d);
    job->heading = heading;
    const int lines = static_cast<int>(job->lines().rows.size()) - job->lines().marked();
    QPointer<QProgressBar> gauge(Ga);
    job->progress = [gauge](int done) {
        QMetaObject::invokeMethod(
            qApp,
            [gauge, done] {
                // The connections report apart: the gauge only moves on.
                if (gauge && done > gauge->value()) gauge->setValue(done);
            },
            Qt::QueuedConnection);
    };
    Panel4->show();
    Ga->resize(406, 46);
    Ga->setRange(0, lines);
    Ga->setValue(0);
    runJob(job, &TfrmPreve::sendDone);
}

void TfrmPreve::sendDone(gvb::othersys::ImportSender& job) {
    Panel4->hide();
    setBusy(false);
    const QString failedLine = job.failedLine();
    preview_ = std::move(job.lines());
    if (!job.error.empty()) {
        // Nothing of the import is stored: the preview stays, to be sent again whole.
        gvb::showFailure(outcomeOf(job.error), failedLine);
        return;
    }
    if (job.baca == "0")
        ShowMessage(QStringLiteral("No se Realizo el Cierre..."));
    else if (job.baca == "1")
        ShowMessage(job.closedMessage());
    limpio();
}

void TfrmPreve::BitBtn1Click() { gvb::othersys::exportGrid(*Lista, data()); }
