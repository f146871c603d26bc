#include "platform/Report.h"

#include "platform/Dialogs.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace gvb::report {

namespace {

PrintHook& hook() {
    static PrintHook h;
    return h;
}

PrintWatch& watch() {
    static PrintWatch w;
    return w;
}

constexpr double kElideGap = 1.0;   // millimetres an elided text keeps clear of its item's end

QColor toColor(Rgb c) { return QColor(int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)); }

QPageLayout pageLayout(const PageSetup& s) {
    QPageSize::PageSizeId id = QPageSize::Letter;
    if (s.paper == Paper::A4) id = QPageSize::A4;
    if (s.paper == Paper::Legal) id = QPageSize::Legal;
    // Items carry positions on the whole paper, so the device gets no margins of its own.
    return QPageLayout(QPageSize(id),
                       s.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QFont toFont(const Font& f) {
    QFont font(f.family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(f.size > 0 ? f.size : 8);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

void paintAll(const Document& doc, QPainter& p, QPagedPaintDevice& device, double dotsPerMm) {
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) device.newPage();
        paintPage(p, doc.pages[i], dotsPerMm);
    }
}

}  // namespace

void paintPage(QPainter& p, const Page& page, double k) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Item& it : page.items) {
        const QRectF r(it.x * k, it.y * k, it.w * k, it.h * k);
        switch (it.kind) {
        case Item::Kind::Line:
            p.fillRect(QRectF(r.x(), r.y(), r.width(), std::max(it.thickness * k, 1.0)), toColor(it.color));
            break;
        case Item::Kind::Box:
            if (it.background) p.fillRect(r, toColor(*it.background));
            if (it.border) {
                p.setPen(QPen(toColor(*it.border), std::max(it.thickness * k, 1.0)));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        case Item::Kind::Text: {
            if (it.background) p.fillRect(r, toColor(*it.background));
            if (it.border) {
                p.setPen(QPen(toColor(*it.border), std::max(it.thickness * k, 1.0)));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            if (it.text.isEmpty()) break;
            p.setFont(toFont(it.font));
            p.setPen(toColor(it.color));
            int flags = Qt::TextSingleLine | Qt::AlignTop;   // y is the top of the text
            flags |= it.align == Align::Right ? Qt::AlignRight : it.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            // A text longer than its field is cut at the field's sides, never run into its neighbour.
            p.save();
            p.setClipRect(QRectF(r.x(), r.y() - r.height(), r.width(), r.height() * 3));
            // An elided text stops a millimetre short of its item, so it never touches the next one.
            p.drawText(r, flags, it.elide ? p.fontMetrics().elidedText(it.text, Qt::ElideRight, int(r.width() - kElideGap * k)) : it.text);
            p.restore();
            break;
        }
        }
    }
    p.restore();
}

double textWidthMm(const QString& text, const Font& font) {
    // Measured on a device of 1200 dots to the inch, as a printer lays the font out.
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(1200 / 0.0254));
        i.setDotsPerMeterY(int(1200 / 0.0254));
        return i;
    }();
    return QFontMetricsF(toFont(font), &device).horizontalAdvance(text) * 25.4 / 1200;
}

QStringList layoutFaults(const Document& doc, double gap) {
    constexpr double kSlack = 0.05;   // millimetres a measure may be off
    QStringList faults;
    for (int n = 0; n < doc.pageCount(); ++n) {
        struct Drawn {
            const Item* item;
            double from, to;   // the text's ink, left to right
        };
        std::vector<Drawn> texts;
        for (const Item& it : doc.pages[n].items) {
            if (it.kind != Item::Kind::Text || it.text.trimmed().isEmpty()) continue;
            const double tw = std::min(textWidthMm(it.text, it.font), it.elide ? it.w - kElideGap : 1e9);
            if (tw > it.w + kSlack)
                faults << QStringLiteral("page %1: \"%2\" needs %3 mm, its item is %4 mm")
                              .arg(n + 1).arg(it.text).arg(tw, 0, 'f', 1).arg(it.w, 0, 'f', 1);
            const double from = it.align == Align::Left    ? it.x
                                : it.align == Align::Right ? it.x + it.w - tw
                                                           : it.x + (it.w - tw) / 2;
            texts.push_back({&it, std::max(from, it.x), std::min(from + tw, it.x + it.w)});
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const Item& a = *texts[i].item;
                const Item& b = *texts[j].item;
                if (std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) <= kSlack) continue;   // other lines
                const auto pair = QStringLiteral("page %1: \"%2\" and \"%3\"").arg(n + 1).arg(a.text, b.text);
                if (std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > kSlack)
                    faults << pair + QStringLiteral(" overlap");
                else if (std::max(texts[i].from, texts[j].from) - std::min(texts[i].to, texts[j].to) < gap)
                    faults << pair + QStringLiteral(" run together");
            }
    }
    return faults;
}

bool print(const Document& doc, QPrinter& printer) {
    printer.setPageLayout(pageLayout(doc.page));
    printer.setFullPage(true);
    if (!doc.title.isEmpty()) printer.setDocName(gvb::ui::safeFileName(doc.title));   // the print-to-file dialog's file name
    QPainter p;
    if (!p.begin(&printer)) return false;
    paintAll(doc, p, printer, printer.resolution() / 25.4);
    return p.end();
}

bool writePdf(const Document& doc, const QString& path, QString* error) {
    QPdfWriter writer(path);
    writer.setPageLayout(pageLayout(doc.page));
    writer.setResolution(300);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("GrupoVarneliB"));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error) *error = QStringLiteral("No se pudo crear el archivo : %1").arg(QFileInfo(path).absoluteFilePath());
        return false;
    }
    paintAll(doc, p, writer, writer.resolution() / 25.4);
    if (!p.end()) {
        if (error) *error = QStringLiteral("No se pudo grabar el archivo : %1").arg(QFileInfo(path).absoluteFilePath());
        return false;
    }
    return true;
}

QImage renderPage(const Document& doc, int index, int dpi) {
    const double k = dpi / 25.4;
    QImage img(int(doc.page.paperWidth() * k + 0.5), int(doc.page.paperHeight() * k + 0.5), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    if (index >= 0 && index < doc.pageCount()) {
        QPainter p(&img);
        paintPage(p, doc.pages[std::size_t(index)], k);
    }
    return img;
}

void preview(const Document& doc, PreviewWindow window, QWidget* parent) {
    if (watch()) watch()(PrintJob{PrintJob::Kind::Preview, doc, window});
    if (hook()) {
        hook()(PrintJob{PrintJob::Kind::Preview, doc, window});
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(doc.page));
    printer.setFullPage(true);
    printer.setDocName(gvb::ui::safeFileName(doc.title));   // the print-to-file dialog's file name
    QPrintPreviewDialog dlg(&printer, parent ? parent : QApplication::activeModalWidget());
    dlg.setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Vista previa") : doc.title);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&doc](QPrinter* pr) {
        pr->setFullPage(true);
        QPainter p;
        if (!p.begin(pr)) return;
        paintAll(doc, p, *pr, pr->resolution() / 25.4);
        p.end();
    });
    if (window == PreviewWindow::Maximized) dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    dlg.exec();
}

bool printDirect(const Document& doc, QWidget* parent) {
    if (watch()) watch()(PrintJob{PrintJob::Kind::Print, doc, PreviewWindow::Normal});
    if (hook()) return hook()(PrintJob{PrintJob::Kind::Print, doc, PreviewWindow::Normal});
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(doc.page));
    printer.setFullPage(true);
    printer.setDocName(gvb::ui::safeFileName(doc.title));   // the print-to-file dialog's file name
    QPrintDialog dlg(&printer, parent ? parent : QApplication::activeModalWidget());
    if (dlg.exec() != QDialog::Accepted) return false;
    return print(doc, printer);
}

void setPrintHook(PrintHook h) { hook() = std::move(h); }

void setPrintWatch(PrintWatch w) { watch() = std::move(w); }

PrintRecorder::PrintRecorder() {
    setPrintHook([this](const PrintJob& job) {
        jobs.push_back(job);
        return job.kind == PrintJob::Kind::Print ? acceptPrint : true;
    });
}

PrintRecorder::~PrintRecorder() { setPrintHook({}); }

}  // namespace gvb::report
