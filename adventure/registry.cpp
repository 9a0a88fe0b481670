// The adventure's behaviours register themselves from their own sources; this file anchors the library.
namespace adventure_anchor {
int Anchor() { return 0; }
}  // namespace adventure_anchor
