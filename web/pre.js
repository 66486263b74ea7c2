// Runs inside the game's module, before main(): the save folder in the browser's persistent
// storage, the language, and the page's hooks for storing the save after every write.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The game's default data folder ($HOME/.local/share/quaymora), kept in IndexedDB. The saves
  // are read back before main() starts, so the game finds them where a desktop would.
  var dir = '/home/web_user/.local/share/quaymora';
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('qm-saves');
  FS.syncfs(true, function (err) {
    if (err) {
      // Private windows and full disks refuse storage: the game still runs, saving into memory.
      console.warn('quaymora: the browser keeps no saves here (' + err + '); this visit is not kept');
      Module['qmStorageFailed'] = true;
    }
    removeRunDependency('qm-saves');
  });
  if (typeof ENV !== 'undefined' && navigator.language)
    ENV['LANG'] = navigator.language.replace('-', '_') + '.UTF-8';
});

// Called by the game after each finished save (its last step, where a desktop syncs the folder).
// One copy to IndexedDB runs at a time; a save that lands meanwhile is copied right after it.
(function () {
  var busy = false, again = false;
  Module['qmSynced'] = 0;
  Module['qmPersist'] = function () {
    if (Module['qmStorageFailed']) return;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('quaymora: the browser did not store the save (' + err + ')');
      else Module['qmSynced']++;
      if (again) { again = false; Module['qmPersist'](); }
    });
  };
})();
