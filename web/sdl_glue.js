// SDL's sound and window code call two helpers of Emscripten's that a link leaves out unless
// something asks for them (Emscripten's own SDL build asks the same way). Naming them as the
// dependencies of this empty function, which the link keeps, brings them in.
mergeInto(LibraryManager.library, {
  qm_sdl_glue__deps: ['$autoResumeAudioContext', '$dynCall'],
  qm_sdl_glue: function () {},
});
