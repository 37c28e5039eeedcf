#pragma once
// Qt's own texts in French (standard buttons "Oui", "Non", "Annuler"...).
class QCoreApplication;

// Installs Qt's French translations from Qt's translation folder; false when they cannot
// be found (the texts then stay in English).
bool InstalleTraductionsQt(QCoreApplication& app);
