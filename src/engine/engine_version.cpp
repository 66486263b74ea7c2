namespace qm {
// The engine's version, bumped when the platform layer changes in a way games notice.
extern const char* const ENGINE_VERSION = "0.1.0";
}  // namespace qm
