#pragma once
// The window that replaces a line's whole weekly or special calendar by a copy of another
// line's.

class QWidget;

enum class TTypeCalendrier { tcHebdomadaire, tcSpecifique };

// Opens the copy window modally for the target line iPosteCible; true when the user
// validated and a calendar was copied (the caller then refreshes its list).
bool DupliqueCalendrier(TTypeCalendrier eType, int iPosteCible, QWidget* xProprietaire = nullptr);
