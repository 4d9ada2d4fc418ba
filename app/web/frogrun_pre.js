// The page's side of frogrun (prepended to frogrun.js): the command line from the page's query string,
// the canvas, the data folder on IndexedDB, and its saving after each save of the game.
//
//   index.html?level=3&seed=7&autoplay=1   ->   frogrun --level 3 --seed 7 --autoplay
//
// Only these parameters are taken, each checked before it reaches the command line (whole numbers, a flag
// without a value), so a link cannot hand the game a path or any other flag.

var Module = typeof Module !== "undefined" ? Module : {};

(function() {
    var numbers = {level : "--level", seed : "--seed", money : "--money", runs : "--runs"};
    var flags = {autoplay : "--autoplay", offline : "--offline", verbose : "--verbose"};
    var args = [];
    var query = new URLSearchParams(window.location.search);
    query.forEach(function(value, key) {
        if (numbers.hasOwnProperty(key) && /^[0-9]{1,10}$/.test(value)) {
            args.push(numbers[key], value);
        } else if (flags.hasOwnProperty(key) && (value === "" || value === "1" || value === "true")) {
            args.push(flags[key]);
        } else {
            console.warn("frogrun: query parameter ignored: " + key);
        }
    });
    Module["arguments"] = args;
    Module["canvas"] = document.getElementById("canvas");

    // The page tells the game's state to whoever watches (the browser test, a portal's wrapper).
    Module["frogStatus"] = {firstFrame : null, exitStatus : null, saves : 0, synced : 0};
    Module["print"] = function(text) { console.log(text); };
    Module["printErr"] = function(text) { console.warn(text); };
    Module["onExit"] = function(status) { Module["frogStatus"].exitStatus = status; };

    // The data folder ("/data") is IndexedDB's: loaded before main runs, written back after each save
    // (the game's folder sync after a replaced file, see engine/io/file_system.cpp) and when the page
    // is hidden (the analytics lines, which only grow).
    var syncing = false, again = false;
    function persist() {
        if (syncing) { again = true; return; }
        syncing = true;
        FS.syncfs(false, function(error) {
            syncing = false;
            if (error) console.warn("frogrun: the data folder could not be saved to IndexedDB: " + error);
            else Module["frogStatus"].synced++;
            if (again) { again = false; persist(); }
        });
    }
    Module["frogPersist"] = function(folder) {
        if (folder !== "/data" && folder.indexOf("/data/") !== 0) return;
        Module["frogStatus"].saves++;
        persist();
    };
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") persist();
    });
    // Asks the browser not to evict the site's storage under disk pressure (it may say no).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
    Module["preRun"] = (Module["preRun"] || []).concat([function() {
        FS.mkdir("/data");
        FS.mount(IDBFS, {}, "/data");
        addRunDependency("frogrun-data");
        FS.syncfs(true, function(error) {
            if (error) console.warn("frogrun: the saved data could not be read from IndexedDB: " + error);
            removeRunDependency("frogrun-data");
        });
    }]);
})();
