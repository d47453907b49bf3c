#pragma once
// The undo history of one document (a project, a summary): what any document
// is to it is its bytes — a project's encoded record, a summary's file form.
//
// Data flow: after each edit the document hands in its bytes before and
// after it, with the edit's label; the history keeps only the byte ranges
// that changed, each with its old and new bytes, plus the length and a
// checksum of the whole document on either side. Undo and redo take the
// document's current bytes and rewrite them into the other side of the step,
// after checking that they are exactly the bytes the step left (or found):
// bytes that are not are refused and left as they are, so a history that
// fell out of step with its document can never corrupt it. The mark of the
// saved state follows the steps, so the document is modified exactly when
// the history is not at that mark.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::model {

using DocumentBytes = std::vector<unsigned char>;

// The outcome of undo() or redo().
enum class StepOutcome {
    Applied,  // the bytes were rewritten and the history moved one step
    NoStep,   // nothing to undo (or redo): bytes and history left alone
    Mismatch, // the bytes are not what the step expects: both left alone
};

class UndoHistory {
public:
    // Records an edit of the document from `before` to `after`, named
    // `label` ("Длина стены 1"). Identical bytes record nothing. A new step
    // drops every step that could have been redone, and with them a saved
    // state that lay among them, which then can never be reached again.
    void add(std::span<const unsigned char> before, std::span<const unsigned char> after,
             std::string_view label);

    [[nodiscard]] bool canUndo() const { return m_done > 0; }
    [[nodiscard]] bool canRedo() const { return m_done < m_steps.size(); }
    // The label of the step undo() (redo()) would apply; empty when none.
    [[nodiscard]] std::string_view undoLabel() const;
    [[nodiscard]] std::string_view redoLabel() const;

    // Turns `bytes` (the document now) back into what they were before the
    // last step done, or forward into what they were after the next one.
    [[nodiscard]] StepOutcome undo(DocumentBytes& bytes);
    [[nodiscard]] StepOutcome redo(DocumentBytes& bytes);

    // The document was saved (or read) as it is now.
    void markSaved();
    // The document as it is now was never saved (a recovered copy, a saved
    // state that is gone): no step leads back to a saved state.
    void markUnsaved();
    // Whether the document is as it was last saved: not modified.
    [[nodiscard]] bool atSavedState() const { return m_hasSaved && m_saved == m_done; }

    // Forgets every step (New, Open, Close); the document as it is then
    // counts as saved.
    void clear();

    [[nodiscard]] std::size_t stepCount() const { return m_steps.size(); }
    // The bytes the history holds on the heap and in itself: its steps, their
    // ranges, old and new bytes and labels, and the allocator's own cost of
    // each block (taken as 16 bytes).
    [[nodiscard]] std::size_t memoryBytes() const;

private:
    // A changed run of the document: at `offset` of the document before the
    // step, `oldSize` bytes became `newSize` bytes.
    struct Range {
        std::uint32_t offset, oldSize, newSize;
    };
    // One block per step, so that a step of one changed field costs one
    // allocation: the label's bytes, the ranges in document order, then for
    // each range its old bytes followed by its new bytes.
    struct Step {
        std::unique_ptr<unsigned char[]> block;
        std::uint32_t labelSize, rangeCount, dataSize;
        std::uint32_t beforeSize, afterSize;
        std::uint64_t beforeSum, afterSum;

        [[nodiscard]] std::string_view label() const;
        [[nodiscard]] Range range(std::size_t k) const;
        [[nodiscard]] const unsigned char* data() const;
        [[nodiscard]] std::size_t blockSize() const;
    };
    enum class Direction { Back, Forward };

    static bool apply(const Step& step, Direction direction, DocumentBytes& bytes);

    std::vector<Step> m_steps;
    std::size_t m_done = 0;  // steps m_steps[0, m_done) are done; the rest can be redone
    std::size_t m_saved = 0; // m_done when the document was last saved
    bool m_hasSaved = true;  // false when no step count is the saved state
};

} // namespace brumalo::model
