#pragma once

#include <QFont>
#include <QString>

// The embedded font files: registered with the process once, from the application's resources
// only. A file that is missing or refused is skipped; text then falls back to a platform face.
namespace ui::Fonts {

// Registers every embedded font once; later calls return at once. Safe from any thread.
void registerAll();

// How many embedded files were registered (0 before the first registerAll()).
int registeredCount();

// Families behind the theme's designs.
QString interfaceFamily(); // Inter
QString monospaceFamily(); // DejaVu Sans Mono
QString serifFamily(); // Libre Baskerville
QString symbolFamily(); // Material Icons

} // namespace ui::Fonts
