#pragma once

#include <functional>

#include <QStringList>

namespace quillon::settings {

class TIniFile;

// The files last opened or saved, most recent first, each once, at most Capacity of them.
// settings.ini keeps them in the section "Recent" as File1 (the most recent) to File10.
class TRecentFiles {
public:
    static constexpr int Capacity = 10;

    [[nodiscard]] const QStringList& Files() const { return m_files; }
    // Puts the file first, by its absolute path, and lets the oldest go beyond Capacity. A path
    // that settings.ini could not give back as it was (with a line break, or white space at its
    // end) is not remembered.
    void Add(const QString& path);
    void Remove(const QString& path);
    // Called after every change of the list.
    void SetOnChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    // Takes the list from the file; an entry that is empty, not absolute, repeated or not one
    // Add would keep is passed over.
    void Read(const TIniFile& file);
    // Writes the list and deletes the keys beyond it. A file that never held a recent file
    // gets no section.
    void Write(TIniFile& file) const;

private:
    void Changed();

    QStringList m_files;
    std::function<void()> m_changed;
};

} // namespace quillon::settings
