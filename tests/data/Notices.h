#pragma once
// Records what the data layer tells the user (gvb::notify) for as long as it lives, then puts the
// previous notice hook back (even when an assertion fails midway).
#include "core/base/Statement.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace gvb::test {

class NoticeRecorder {
public:
    NoticeRecorder() {
        previous_ = setNoticeHook([this](NoticeKind kind, const QString& text) { events.emplace_back(kind, text); });
    }
    ~NoticeRecorder() { setNoticeHook(std::move(previous_)); }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    QStringList texts() const {
        QStringList out;
        for (const auto& e : events) out << e.second;
        return out;
    }
    int count(NoticeKind kind) const {
        int n = 0;
        for (const auto& e : events) n += e.first == kind;
        return n;
    }
    void clear() { events.clear(); }

    std::vector<std::pair<NoticeKind, QString>> events;

private:
    NoticeHook previous_;
};

}  // namespace gvb::test
