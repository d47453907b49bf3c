#include "report/report_template.h"

#include <algorithm>

namespace brumalo::report {

namespace {

// Sections and blocks nest at most this deep; an opening tag deeper in stays
// text. Bounds the recursion of the filling for any template.
constexpr std::size_t kMaxDepth = 64;

QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// A tag: "{{", a body of at least one character without "}", "}}".
struct Tag {
    qsizetype start = 0;
    qsizetype end = 0; // just after the closing braces
    QString body;
};

std::vector<Tag> tagsOf(const QString& templ) {
    std::vector<Tag> tags;
    const QString open = QStringLiteral("{{");
    for (qsizetype i = templ.indexOf(open); i >= 0;) {
        const qsizetype close = templ.indexOf(QLatin1Char('}'), i + 2);
        if (close < 0)
            break;
        if (close > i + 2 && close + 1 < templ.size() && templ[close + 1] == QLatin1Char('}')) {
            tags.push_back({i, close + 2, templ.mid(i + 2, close - i - 2)});
            i = templ.indexOf(open, close + 2);
        } else {
            i = templ.indexOf(open, i + 1);
        }
    }
    return tags;
}

enum class Kind { Text, Field, Rich, Section, Block };

struct Node {
    Kind kind = Kind::Text;
    QString text; // the text, or the name of a field, section or block
    std::vector<Node> children;
};

// A section or block opened and not yet closed while parsing.
struct Open {
    Node node;
    QString rawName; // as written: the closing tag must repeat it exactly
    QString tagText; // the opening tag, kept as text when it is never closed
};

std::vector<Node> parse(const QString& templ) {
    const std::vector<Tag> tags = tagsOf(templ);
    auto opens = [](const QString& body) {
        return body.size() > 1 && (body[0] == QLatin1Char('#') || body[0] == QLatin1Char('*'));
    };
    auto closes = [](const QString& body) {
        return body.size() > 1 && body[0] == QLatin1Char('/');
    };
    // Where each closing tag is last seen: an opening tag after it stays text.
    std::map<QString, std::size_t> lastClose;
    for (std::size_t k = 0; k < tags.size(); ++k)
        if (closes(tags[k].body))
            lastClose[tags[k].body.mid(1)] = k;

    std::vector<Open> stack(1);
    auto add = [&](Node node) { stack.back().node.children.push_back(std::move(node)); };
    auto addText = [&](const QString& text) {
        if (!text.isEmpty())
            add({Kind::Text, text, {}});
    };
    qsizetype done = 0;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        const Tag& tag = tags[k];
        addText(templ.mid(done, tag.start - done));
        done = tag.end;
        const QString tagText = templ.mid(tag.start, tag.end - tag.start);
        const QString& body = tag.body;
        if (opens(body)) {
            const QString raw = body.mid(1);
            const auto last = lastClose.find(raw);
            if (last != lastClose.end() && last->second > k && stack.size() <= kMaxDepth) {
                const Kind kind = body[0] == QLatin1Char('#') ? Kind::Section : Kind::Block;
                stack.push_back({{kind, raw.trimmed(), {}}, raw, tagText});
            } else {
                addText(tagText);
            }
        } else if (closes(body)) {
            if (stack.size() > 1 && stack.back().rawName == body.mid(1)) {
                Node node = std::move(stack.back().node);
                stack.pop_back();
                add(std::move(node));
            } else {
                addText(tagText);
            }
        } else if (body[0] == QLatin1Char('#') || body[0] == QLatin1Char('/')) {
            addText(tagText); // "{{#}}", "{{/}}": no name
        } else {
            const QString name = body.trimmed();
            if (name.startsWith(QLatin1Char('&')))
                add({Kind::Rich, name.mid(1).trimmed(), {}});
            else
                add({Kind::Field, name, {}});
        }
    }
    addText(templ.mid(done));
    // Tags never closed (their closing tag went with another one): their
    // opening tag is text, their content stays in place.
    while (stack.size() > 1) {
        Open open = std::move(stack.back());
        stack.pop_back();
        addText(open.tagText);
        for (Node& child : open.node.children)
            add(std::move(child));
    }
    return std::move(stack.back().node.children);
}

class Filler {
public:
    Filler(const std::map<QString, QString>& values, const std::map<QString, QString>& richValues,
           const std::map<QString, std::vector<TemplateItem>>& lists)
        : m_values(values), m_richValues(richValues), m_lists(lists) {}

    void fill(const std::vector<Node>& nodes, QString& out) {
        for (const Node& node : nodes) {
            switch (node.kind) {
            case Kind::Text:
                out += node.text;
                break;
            case Kind::Field:
                out += escaped(plain(node.text));
                break;
            case Kind::Rich:
                out += lookUp(m_richValues, node.text);
                break;
            case Kind::Section:
                if (shows(node.text))
                    fill(node.children, out);
                break;
            case Kind::Block:
                repeat(node, out);
                break;
            }
        }
    }

private:
    static QString lookUp(const std::map<QString, QString>& in, const QString& name) {
        const auto it = in.find(name);
        return it == in.end() ? QString() : it->second;
    }

    // A plain value: the innermost item that has the name, else the outer values.
    QString plain(const QString& name) const {
        for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
            const auto it = (*item)->values.find(name);
            if (it != (*item)->values.end())
                return it->second;
        }
        return lookUp(m_values, name);
    }

    // A list: the innermost item that has it, else the outer lists; null
    // when none has it.
    const std::vector<TemplateItem>* list(const QString& name) const {
        for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
            const auto it = (*item)->lists.find(name);
            if (it != (*item)->lists.end())
                return &it->second;
        }
        const auto it = m_lists.find(name);
        return it == m_lists.end() ? nullptr : &it->second;
    }

    bool shows(const QString& name) const {
        if (!plain(name).isEmpty() || !lookUp(m_richValues, name).isEmpty())
            return true;
        const std::vector<TemplateItem>* items = list(name);
        return items && !items->empty();
    }

    void repeat(const Node& block, QString& out) {
        const std::vector<TemplateItem>* items = list(block.text);
        if (!items ||
            std::find(m_repeating.begin(), m_repeating.end(), block.text) != m_repeating.end())
            return;
        m_repeating.push_back(block.text);
        for (const TemplateItem& item : *items) {
            m_items.push_back(&item);
            fill(block.children, out);
            m_items.pop_back();
        }
        m_repeating.pop_back();
    }

    const std::map<QString, QString>& m_values;
    const std::map<QString, QString>& m_richValues;
    const std::map<QString, std::vector<TemplateItem>>& m_lists;
    std::vector<const TemplateItem*>
        m_items;                      // the items of the blocks being filled, innermost last
    std::vector<QString> m_repeating; // the lists of those blocks
};

} // namespace

QString fillReportTemplate(const QString& templ, const std::map<QString, QString>& values,
                           const std::map<QString, QString>& richValues,
                           const std::map<QString, std::vector<TemplateItem>>& lists) {
    QString out;
    Filler(values, richValues, lists).fill(parse(templ), out);
    return out;
}

} // namespace brumalo::report
