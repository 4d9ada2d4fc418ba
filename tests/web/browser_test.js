// The browser test of the web build: headless Chromium (Debian's, driven by playwright-core) opens the
// page from the local server, presses the start area and drags like a player, waits for level 1's
// result, takes the result screen's button, reloads and reads the saved level back (from IndexedDB,
// through the page's file system, and on the HUD), taking screenshots on the way. It also measures the
// page: download size, load to first frame, frames per second while a level runs.
//
//   node tests/web/browser_test.js [--page build/web/page] [--out build/web/browser-test] [--chromium PATH]
//
// Exit status 0 when every check holds; each failed check is a line on stderr.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const root = path.resolve(__dirname, "..", "..");
const option = (name, fallback) => {
    const at = process.argv.indexOf(name);
    return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
};
const pageDir = path.resolve(option("--page", path.join(root, "build/web/page")));
const outDir = path.resolve(option("--out", path.join(root, "build/web/browser-test")));

function findChromium() {
    const given = option("--chromium", process.env.FROG_CHROMIUM || "");
    if (given) return given;
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
        for (const name of ["chromium", "chromium-browser"]) {
            const candidate = path.join(dir, name);
            if (fs.existsSync(candidate)) return candidate;
        }
    }
    return "";
}

let failures = 0;
function check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures++;
    return ok;
}

// The local server on a free port of 127.0.0.1.
function startServer() {
    return new Promise((resolve, reject) => {
        const server = spawn(process.execPath, [path.join(root, "app/web/serve.js"), pageDir, "0"]);
        server.stdout.on("data", (data) => {
            const match = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(data));
            if (match) resolve({ server, url: match[1] });
        });
        server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
    });
}

// The saved record as the page's file system holds it ("/data" is IndexedDB's).
async function savedRecord(page) {
    return page.evaluate(() => {
        try {
            const prefs = JSON.parse(FS.readFile("/data/prefs.json", { encoding: "utf8" }));
            const entry = Object.entries(prefs).find(([key]) => key.endsWith("_SAVE_DATA"));
            const value = entry ? entry[1] : null;
            return typeof value === "string" ? JSON.parse(value) : value;
        } catch (error) {
            return { error: String(error) };
        }
    });
}

function compressedSize(file) {
    return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

async function main() {
    const chromiumPath = findChromium();
    if (!chromiumPath) {
        console.error("browser test: no chromium on PATH (scripts/setup --web installs it; or --chromium PATH)");
        return 2;
    }
    for (const file of ["index.html", "frogrun.js", "frogrun.wasm", "frogrun.data"]) {
        if (!fs.existsSync(path.join(pageDir, file))) {
            console.error(`browser test: ${pageDir}/${file} is missing (build the page: scripts/web --build-only)`);
            return 2;
        }
    }
    fs.mkdirSync(outDir, { recursive: true });
    const { chromium } = require("playwright-core");
    const { server, url } = await startServer();
    // No GPU here: WebGL 2 on SwiftShader. Chromium's background connections would only be refused.
    const browser = await chromium.launch({
        executablePath: chromiumPath,
        args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
               "--autoplay-policy=no-user-gesture-required"],
    });
    const figures = {};
    try {
        const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
        const page = await context.newPage();
        const lines = [];
        page.on("console", (message) => lines.push(message.text()));
        page.on("pageerror", (error) => lines.push(`pageerror: ${error.message}`));
        const waitForLine = (pattern, timeout) => {
            const deadline = Date.now() + timeout;
            return new Promise((resolve) => {
                const poll = () => {
                    const line = lines.find((l) => pattern.test(l));
                    if (line || Date.now() > deadline) resolve(line || null);
                    else setTimeout(poll, 100);
                };
                poll();
            });
        };

        // The first visit: the page loads, draws the HUD of level 1.
        const loadStart = Date.now();
        await page.goto(url + "?verbose=1");
        await page.waitForFunction(() => window.Module && Module.frogStatus && Module.frogStatus.firstFrame !== null,
                                   null, { timeout: 120000 });
        figures.loadToFirstFrameMs = Date.now() - loadStart;
        figures.firstFrameSinceNavigationMs = Math.round(await page.evaluate(() => Module.frogStatus.firstFrame));
        await page.waitForTimeout(1500);
        await page.screenshot({ path: path.join(outDir, "1-start.png") });
        check((await savedRecord(page)).level === 1, "a new player's record is saved at level 1");

        // Press the start area and drag from side to side, as a player steers; then lift.
        const framesBefore = await page.evaluate(() => Module.frogStatus.frames);
        const dragStart = Date.now();
        await page.mouse.move(270, 820);
        await page.mouse.down();
        for (let i = 0; i < 120; i++) {
            await page.mouse.move(270 + 80 * Math.sin(i / 12), 820);
            await page.waitForTimeout(50);
        }
        const framesAfter = await page.evaluate(() => Module.frogStatus.frames);
        figures.framesPerSecondRunning = +((framesAfter - framesBefore) / ((Date.now() - dragStart) / 1000)).toFixed(1);
        await page.screenshot({ path: path.join(outDir, "2-running.png") });
        await page.mouse.up();
        check(lines.some((l) => /GameStart|levelID|开始/.test(l)) && framesAfter > framesBefore,
              `the run started on the press and frames went on (${figures.framesPerSecondRunning} fps)`);

        // Level 1 ends in a result (won at the finish, or lost on a hazard).
        const result = await waitForLine(/run=1 level=1 result=(won|lost)/, 120000);
        check(result !== null, `level 1 played to a result: ${result}`);
        await page.waitForTimeout(2500); // the result screen opens a second after the result
        await page.screenshot({ path: path.join(outDir, "3-result.png") });
        const afterResult = await savedRecord(page);
        const won = result && / result=won /.test(result);
        if (won) check(afterResult.money > 0, `the payout is saved (${afterResult.money} diamonds)`);

        // The victory screen's "No, thanks" leads to the next level; the fail screen's retry to the same
        // one (CSS pixels of the 540 x 960 page: the screens' reference 750 x 1334 scaled to its height).
        // The button comes a moment after the screen, in game time: a page drawing a few frames a second
        // (software WebGL on a busy two-core machine) shows it many seconds later, so the press is repeated
        // until the level it leads to is built (a "levelID" line), for up to two minutes.
        const expectedLevel = won ? 2 : 1;
        const button = won ? { x: 270, y: 838 } : { x: 270, y: 667 };
        const levelBuilds = () => lines.filter((l) => /levelID\s+\d+/.test(l)).length;
        const buildsBefore = levelBuilds();
        let presses = 0;
        for (const deadline = Date.now() + 120000; levelBuilds() === buildsBefore && Date.now() < deadline;) {
            await page.mouse.click(button.x, button.y);
            presses++;
            for (let i = 0; i < 20 && levelBuilds() === buildsBefore; i++) await page.waitForTimeout(100);
        }
        check(levelBuilds() > buildsBefore, `the result screen's button leads to a level (${presses} press(es))`);
        await page.waitForFunction(() => Module.frogStatus.saves >= 3, null, { timeout: 20000 }).catch(() => {});
        await page.waitForFunction(() => Module.frogStatus.synced >= Module.frogStatus.saves, null, { timeout: 20000 })
            .catch(() => {});
        const beforeReload = await savedRecord(page);
        check(beforeReload.level === expectedLevel, `the level entered is saved (level ${beforeReload.level})`);
        await page.screenshot({ path: path.join(outDir, "4-next-level.png") });

        // Reload: the game comes back at the saved level, with the saved diamonds.
        lines.length = 0;
        await page.reload();
        await page.waitForFunction(() => window.Module && Module.frogStatus && Module.frogStatus.firstFrame !== null,
                                   null, { timeout: 120000 });
        await page.waitForTimeout(1500);
        await page.screenshot({ path: path.join(outDir, "5-after-reload.png") });
        const afterReload = await savedRecord(page);
        check(afterReload.level === beforeReload.level && afterReload.money === beforeReload.money,
              `after the reload the record reads level ${afterReload.level}, ${afterReload.money} diamonds`);
        check(lines.some((l) => new RegExp(`levelID\\s+${expectedLevel}\\b`).test(l)),
              `after the reload the game builds level ${expectedLevel}`);
        check(!lines.some((l) => /^pageerror|Aborted/.test(l)), "no page error");
    } finally {
        await browser.close();
        server.kill();
    }
    const sizes = {};
    for (const file of ["frogrun.wasm", "frogrun.js", "frogrun.data"]) {
        const full = path.join(pageDir, file);
        sizes[file] = { bytes: fs.statSync(full).size, gzip: compressedSize(full) };
    }
    figures.download = sizes;
    figures.downloadGzipTotal = Object.values(sizes).reduce((sum, s) => sum + s.gzip, 0);
    fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
    console.log(JSON.stringify(figures));
    console.log(failures ? `browser test: ${failures} check(s) failed` : "browser test: every check held");
    return failures ? 1 : 0;
}

main().then((status) => process.exit(status), (error) => {
    console.error(`browser test: ${error.stack || error}`);
    process.exit(1);
});
