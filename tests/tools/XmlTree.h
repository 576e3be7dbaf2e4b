#pragma once

#include <cctype>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A strict reader for the XML subset the kvclip picture is written in:
// elements, double-quoted attributes, character data with the five
// predefined entities. Anything else (an unclosed or mismatched tag, a bare
// "&", a comment) throws std::runtime_error, so a picture that reads here is
// well-formed for any SVG viewer too.
struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // character data directly inside, entities resolved
    std::vector<XmlElement> children;

    std::string attribute(const std::string& key) const {
        auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    }
    // Every element named name below this one, depth first.
    void collect(const std::string& wanted, std::vector<const XmlElement*>& out) const {
        for (const XmlElement& child : children) {
            if (child.name == wanted) out.push_back(&child);
            child.collect(wanted, out);
        }
    }
    // The first element below this one whose id is id; null when none.
    const XmlElement* byId(const std::string& id) const {
        for (const XmlElement& child : children) {
            if (child.attribute("id") == id) return &child;
            if (const XmlElement* found = child.byId(id)) return found;
        }
        return nullptr;
    }
};

class XmlReader {
  public:
    explicit XmlReader(const std::string& text) : s_(text) {}

    XmlElement document() {
        skipSpace();
        XmlElement root = element();
        skipSpace();
        if (i_ != s_.size()) fail("text after the root element");
        return root;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("XML at byte " + std::to_string(i_) + ": " + what);
    }
    void skipSpace() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    void expect(char c) {
        if (i_ >= s_.size() || s_[i_] != c) fail(std::string("expected '") + c + "'");
        ++i_;
    }
    std::string name() {
        const std::size_t start = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) ||
                                  s_[i_] == '-' || s_[i_] == ':' || s_[i_] == '_'))
            ++i_;
        if (i_ == start) fail("expected a name");
        return s_.substr(start, i_ - start);
    }
    std::string characters(char stop) {
        static const std::map<std::string, char> entities = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        std::string out;
        while (i_ < s_.size() && s_[i_] != stop) {
            if (s_[i_] != '&') {
                out += s_[i_++];
                continue;
            }
            const std::size_t end = s_.find(';', i_);
            if (end == std::string::npos) fail("unterminated entity");
            auto it = entities.find(s_.substr(i_ + 1, end - i_ - 1));
            if (it == entities.end()) fail("unknown entity");
            out += it->second;
            i_ = end + 1;
        }
        return out;
    }
    XmlElement element() {
        expect('<');
        XmlElement e;
        e.name = name();
        for (skipSpace(); i_ < s_.size() && s_[i_] != '>' && s_[i_] != '/'; skipSpace()) {
            const std::string key = name();
            expect('=');
            expect('"');
            if (!e.attributes.emplace(key, characters('"')).second) fail("repeated attribute");
            expect('"');
        }
        if (i_ < s_.size() && s_[i_] == '/') {
            ++i_;
            expect('>');
            return e;
        }
        expect('>');
        for (;;) {
            e.text += characters('<');
            if (s_.compare(i_, 2, "</") == 0) break;
            e.children.push_back(element());
        }
        i_ += 2;
        if (name() != e.name) fail("mismatched closing tag for " + e.name);
        expect('>');
        return e;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};
