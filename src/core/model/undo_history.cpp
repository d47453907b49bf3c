#include "model/undo_history.h"

#include <algorithm>
#include <cstring>

namespace brumalo::model {

namespace {

// Two changed runs closer than this many unchanged bytes are kept as one
// range: a range's own bookkeeping (three 32-bit numbers) costs as much as
// keeping the unchanged bytes between them twice over.
constexpr std::size_t kJoinGap = 6;

// A checksum of a whole document, to tell the bytes a step expects from any
// others (not against tampering: against a history out of step with its
// document). Eight bytes at a time, then the tail.
std::uint64_t checksum(std::span<const unsigned char> bytes) {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i)
        h = (h ^ bytes[i]) * 0x100000001B3ULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 33);
}

bool sameBytes(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace

void UndoHistory::add(std::span<const unsigned char> before, std::span<const unsigned char> after,
                      std::string_view label) {
    if (sameBytes(before, after))
        return;
    if (m_done < m_steps.size()) {
        if (m_hasSaved && m_saved > m_done)
            m_hasSaved = false; // the saved state was in the branch dropped now
        m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
    }

    const std::size_t nb = before.size(), na = after.size();
    const std::size_t shorter = std::min(nb, na);
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[nb - 1 - suffix] == after[na - 1 - suffix])
        ++suffix;

    // The runs that changed: of equal length, each run of differing bytes
    // (close runs joined); otherwise the one run between prefix and suffix.
    std::vector<Range> runs;
    if (nb == na) {
        const std::size_t end = nb - suffix;
        std::size_t i = prefix;
        while (i < end) {
            const std::size_t start = i;
            std::size_t last = i; // last differing byte of the run
            for (std::size_t j = i; j < end && j - last <= kJoinGap; ++j)
                if (before[j] != after[j])
                    last = j;
            const auto size = static_cast<std::uint32_t>(last + 1 - start);
            runs.push_back({static_cast<std::uint32_t>(start), size, size});
            i = last + 1;
            while (i < end && before[i] == after[i])
                ++i;
        }
    } else {
        runs.push_back({static_cast<std::uint32_t>(prefix),
                        static_cast<std::uint32_t>(nb - suffix - prefix),
                        static_cast<std::uint32_t>(na - suffix - prefix)});
    }

    std::size_t total = 0;
    for (const Range& r : runs)
        total += r.oldSize + r.newSize;
    Step step{nullptr,
              static_cast<std::uint32_t>(label.size()),
              static_cast<std::uint32_t>(runs.size()),
              static_cast<std::uint32_t>(total),
              static_cast<std::uint32_t>(nb),
              static_cast<std::uint32_t>(na),
              checksum(before),
              checksum(after)};
    step.block = std::make_unique_for_overwrite<unsigned char[]>(step.blockSize());
    unsigned char* out = step.block.get();
    out = std::copy(label.begin(), label.end(), out);
    std::memcpy(out, runs.data(), runs.size() * sizeof(Range));
    out += runs.size() * sizeof(Range);
    std::ptrdiff_t shift = 0; // where the run starts in `after`, less where it starts in `before`
    for (const Range& r : runs) {
        const auto* old = before.data() + r.offset;
        const auto* now = after.data() + static_cast<std::ptrdiff_t>(r.offset) + shift;
        out = std::copy(old, old + r.oldSize, out);
        out = std::copy(now, now + r.newSize, out);
        shift += static_cast<std::ptrdiff_t>(r.newSize) - static_cast<std::ptrdiff_t>(r.oldSize);
    }
    if (m_steps.size() == m_steps.capacity()) // grown by a quarter: little room left unused
        m_steps.reserve(m_steps.size() + m_steps.size() / 4 + 16);
    m_steps.push_back(std::move(step));
    ++m_done;
}

bool UndoHistory::apply(const Step& step, Direction direction, DocumentBytes& bytes) {
    const bool back = direction == Direction::Back;
    const std::size_t size = back ? step.afterSize : step.beforeSize;
    if (bytes.size() != size || checksum(bytes) != (back ? step.afterSum : step.beforeSum))
        return false;

    // Where each range starts in `bytes`, checked against what the step
    // expects there before anything is written.
    struct Place {
        std::size_t at, size;
        const unsigned char* expected;
        const unsigned char* put;
        std::size_t putSize;
    };
    std::vector<Place> places;
    places.reserve(step.rangeCount);
    const unsigned char* d = step.data();
    std::ptrdiff_t shift = 0;
    for (std::size_t k = 0; k < step.rangeCount; ++k) {
        const Range r = step.range(k);
        const unsigned char* old = d;
        const unsigned char* now = d + r.oldSize;
        d = now + r.newSize;
        Place p =
            back ? Place{static_cast<std::size_t>(r.offset + shift), r.newSize, now, old, r.oldSize}
                 : Place{r.offset, r.oldSize, old, now, r.newSize};
        if (p.at + p.size > bytes.size() ||
            !std::equal(p.expected, p.expected + p.size, bytes.begin() + p.at))
            return false;
        places.push_back(p);
        shift += static_cast<std::ptrdiff_t>(r.newSize) - static_cast<std::ptrdiff_t>(r.oldSize);
    }

    if (step.beforeSize == step.afterSize) { // every range keeps its length
        for (const Place& p : places)
            std::copy(p.put, p.put + p.putSize, bytes.begin() + p.at);
        return true;
    }
    DocumentBytes out;
    out.reserve(back ? step.beforeSize : step.afterSize);
    std::size_t from = 0;
    for (const Place& p : places) {
        out.insert(out.end(), bytes.begin() + from, bytes.begin() + p.at);
        out.insert(out.end(), p.put, p.put + p.putSize);
        from = p.at + p.size;
    }
    out.insert(out.end(), bytes.begin() + from, bytes.end());
    bytes = std::move(out);
    return true;
}

std::string_view UndoHistory::Step::label() const {
    return {reinterpret_cast<const char*>(block.get()), labelSize};
}

UndoHistory::Range UndoHistory::Step::range(std::size_t k) const {
    Range r;
    std::memcpy(&r, block.get() + labelSize + k * sizeof(Range), sizeof(Range));
    return r;
}

const unsigned char* UndoHistory::Step::data() const {
    return block.get() + labelSize + rangeCount * sizeof(Range);
}

std::size_t UndoHistory::Step::blockSize() const {
    return labelSize + rangeCount * sizeof(Range) + dataSize;
}

std::string_view UndoHistory::undoLabel() const {
    return canUndo() ? m_steps[m_done - 1].label() : std::string_view();
}

std::string_view UndoHistory::redoLabel() const {
    return canRedo() ? m_steps[m_done].label() : std::string_view();
}

StepOutcome UndoHistory::undo(DocumentBytes& bytes) {
    if (!canUndo())
        return StepOutcome::NoStep;
    if (!apply(m_steps[m_done - 1], Direction::Back, bytes))
        return StepOutcome::Mismatch;
    --m_done;
    return StepOutcome::Applied;
}

StepOutcome UndoHistory::redo(DocumentBytes& bytes) {
    if (!canRedo())
        return StepOutcome::NoStep;
    if (!apply(m_steps[m_done], Direction::Forward, bytes))
        return StepOutcome::Mismatch;
    ++m_done;
    return StepOutcome::Applied;
}

void UndoHistory::markSaved() {
    m_saved = m_done;
    m_hasSaved = true;
}

void UndoHistory::markUnsaved() {
    m_hasSaved = false;
}

void UndoHistory::clear() {
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_done = 0;
    markSaved();
}

std::size_t UndoHistory::memoryBytes() const {
    constexpr std::size_t kAllocatorCost = 16; // the allocator's header and rounding, per block
    std::size_t total = sizeof(*this) + m_steps.capacity() * sizeof(Step) + kAllocatorCost;
    for (const Step& s : m_steps)
        total += s.blockSize() + kAllocatorCost;
    return total;
}

} // namespace brumalo::model
