// Checks what the hosted workflow must hold and actionlint cannot see: every action is pinned; no
// step lets a failure pass, as the runner's shells run it; the workflow reads and nothing more, and
// only the release job writes; a pushed tag starts the release exactly where
// release/check-tag.sh accepts it; the release job, the one that may write, waits for every other
// job, checks its tag before it builds, and publishes every file it made and checked, replacing
// none; and a job of its own, not the Linux one, tests against the pinned GoogleTest. What the
// Windows job checks, checks/windows_job.sh shows by running it; its triggers, runners and matrix,
// BUILDING.md states, and checks/docs.sh holds it to them. Fails, naming what to mend, at the
// first rule broken.
//
// usage: node workflow.mjs WORKFLOW   (from the top of the project, whose CONTRIBUTING.md it reads)
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parse } from "yaml";

const file = process.argv[2];
const workflow = parse(readFileSync(file, "utf8"));
const jobs = workflow.jobs ?? {};

function fail(message) {
    console.error(`workflow: ${file}: ${message}`);
    process.exit(1);
}

// The one job of which test(job) holds, named by what it is.
function job(what, test) {
    const found = Object.entries(jobs).filter(([, job]) => test(job));
    if (found.length !== 1) fail(`${found.length} jobs are ${what}, expected 1`);
    return found[0];
}
const runs = (job, pattern) => (job.steps ?? []).some((step) => pattern.test(step.run ?? ""));

// The Linux job, the one that runs .ci/run whole.
const [linuxId] = job("running .ci/run whole", (job) => runs(job, /^\s*bash \.ci\/run( --jobs( [0-9]+)?)?\s*$/m));

// The job that tests against the GoogleTest release tests/CMakeLists.txt pins: it configures with
// FETCHCONTENT_TRY_FIND_PACKAGE_MODE=NEVER, so that the release is downloaded even with Debian's
// installed, and runs ctest; and it is not the Linux job, which also runs off GitHub, out of the
// download's reach.
const [pinId, pin] = job("building the tests against the pinned GoogleTest", (job) =>
    runs(job, /-DFETCHCONTENT_TRY_FIND_PACKAGE_MODE=NEVER\b/),
);
if (pinId === linuxId)
    fail(`the job ${linuxId} builds against the pinned GoogleTest: give that a job of its own, since ${linuxId} runs off GitHub too`);
if (!runs(pin, /^\s*ctest /m)) fail(`the job ${pinId} builds against the pinned GoogleTest, but runs no ctest: run the tests`);

// Every action at a full version or a commit: a tag such as v4 or a branch such as main moves, and
// the job then runs code that nobody reviewed.
const pinned = /@(v[0-9]+\.[0-9]+\.[0-9]+|[0-9a-f]{40})$/;
for (const [id, job] of Object.entries(jobs)) {
    for (const uses of [job.uses, ...(job.steps ?? []).map((step) => step.uses)]) {
        if (uses !== undefined && !pinned.test(uses))
            fail(`the job ${id} uses ${uses}: pin it to a full version (@vX.Y.Z) or a commit (@ and its 40 hex digits)`);
    }
}

// No failure let pass: a job or step with continue-on-error is green however it ends, and so is
// a command of a run step that ends in || true (or || :, or ; true); the release would then
// publish what it failed on.
const swallowed = /\|\|\s*(true|:)\s*($|[;)#])|;\s*true\s*$/m;
for (const [id, job] of Object.entries(jobs)) {
    if ("continue-on-error" in job)
        fail(`the job ${id} has continue-on-error: remove it, so that a failure of the job fails the workflow and holds the release`);
    for (const step of job.steps ?? []) {
        const name = step.name ?? step.uses ?? step.run;
        if ("continue-on-error" in step)
            fail(`the step "${name}" of ${id} has continue-on-error: remove it, so that its failure fails the job`);
        const line = String(step.run ?? "").split("\n").find((each) => swallowed.test(each));
        if (line !== undefined)
            fail(`the step "${name}" of ${id} lets a failure pass: ${line.trim()}: take the || true away, so that its failure fails the job`);
    }
}

// Each run step, as the runner's shell for it runs it (GitHub's docs, "jobs.<job_id>.steps[*].shell"):
// bash, given as the shell, runs "bash --noprofile --norc -eo pipefail", and with no shell given, on
// Linux, "bash -e", without pipefail; sh, "sh -e"; both stop at a command that fails, but not at one
// whose failure a || takes. pwsh and powershell, the default on Windows, stop at an error, as they
// are given $ErrorActionPreference = 'stop', and exit with the last program's status, unless the
// step takes the error itself. cmd ends with its last command's status alone, whatever failed
// before it. So a || must exit with a failure, a pipeline needs pipefail, PowerShell may not take
// its errors, and a cmd step is one call of a script, which stops where it fails.
for (const [id, job] of Object.entries(jobs)) {
    const onWindows = String(job["runs-on"]).startsWith("windows");
    for (const step of job.steps ?? []) {
        if (step.run === undefined) continue;
        const name = step.name ?? step.run;
        const shell = step.shell ?? job.defaults?.run?.shell ?? workflow.defaults?.run?.shell ?? (onWindows ? "pwsh" : "default");
        const lines = String(step.run).split("\n");
        if (["bash", "sh", "default"].includes(shell)) {
            for (const line of lines) {
                const after = line.split("||").slice(1);
                const passing = after.find((rest) => !/^\s*(\{[^}]*)?\bexit\s+[1-9]/.test(rest));
                if (passing !== undefined)
                    fail(
                        `the step "${name}" of ${id} lets a failure pass: ${line.trim()}: a || must exit with a ` +
                            `failure (|| exit 1), so that the step fails where its command does`,
                    );
                if (/(^|[^|])\|([^|]|$)/.test(line.replace(/'[^']*'|"[^"]*"/g, "")) && shell !== "bash")
                    fail(
                        `the step "${name}" of ${id} runs a pipeline with no pipefail, in ${shell === "default" ? "bash -e" : "sh -e"}: ` +
                            `${line.trim()}: give it shell: bash, which sets pipefail, so that a failure on the left fails it`,
                    );
            }
        } else if (shell === "pwsh" || shell === "powershell") {
            const taking = /-ErrorAction\s+(SilentlyContinue|Continue|Ignore)|\$ErrorActionPreference\s*=|\btry\s*\{|\btrap\b|\bexit\s+0\b/i;
            const line = lines.find((each) => taking.test(each));
            if (line !== undefined)
                fail(
                    `the step "${name}" of ${id} takes a failure itself in ${shell}: ${line.trim()}: let the error ` +
                        `stop it, as the runner's $ErrorActionPreference = 'stop' does`,
                );
        } else if (shell === "cmd") {
            const commands = lines.filter((each) => each.trim() !== "");
            if (commands.length !== 1 || !/^\s*call\s+[\w\\.-]+\.cmd(\s+[\w\\.-]+)*\s*$/i.test(commands[0]))
                fail(
                    `the step "${name}" of ${id} is not one call of a script: ${commands.join(" / ")}: a cmd ` +
                        `step fails only where its last command does, so make it call windows\\SCRIPT.cmd, ` +
                        `which stops where it fails`,
                );
        } else fail(`the step "${name}" of ${id} runs in ${shell}, a shell this check does not know`);
    }
}

// The release job: its tag checked before anything is built, and it waits for every other job.
const [releaseId, release] = job("making the release", (job) => runs(job, /release\/make\.sh/));
const stepOf = (pattern) => (release.steps ?? []).findIndex((step) => pattern.test(step.run ?? ""));
const tagCheck = stepOf(/release\/check-tag\.sh/);
const make = stepOf(/release\/make\.sh/);
if (tagCheck < 0 || tagCheck > make)
    fail(
        `the job ${releaseId} runs no release/check-tag.sh before release/make.sh: check the tag ` +
            `first, so that a tag of another version builds nothing`,
    );
// Its publishing: every file of dist/, SHA256SUMS among them, once they are checked, and never over
// an asset already published, which --clobber would replace.
const publishing = /\bgh\s+release\s+(upload|create)\b/;
const publishSteps = (release.steps ?? []).filter((step) => publishing.test(step.run ?? ""));
if (publishSteps.length !== 1)
    fail(`${publishSteps.length} steps of ${releaseId} publish with gh release upload or create, expected 1`);
const publish = publishSteps[0];
const check = stepOf(/release\/check\.sh dist/);
if (check < 0 || check > release.steps.indexOf(publish))
    fail(`the job ${releaseId} runs no release/check.sh dist before "${publish.name}": check the archives before they are published`);
if (/--clobber\b/.test(publish.run))
    fail(`the step "${publish.name}" of ${releaseId} passes --clobber: take it away, so that a published asset is never replaced`);
// Each gh command, its continued lines joined, must end in dist/* and name no other file of dist/.
const publishLines = publish.run.replace(/\\\n/g, " ").split("\n");
for (const command of publishLines.filter((line) => publishing.test(line))) {
    const words = command.trim().split(/\s+/);
    const files = words.filter((word) => /^["']?dist\//.test(word));
    if (files.length !== 1 || words.at(-1) !== "dist/*")
        fail(
            `the step "${publish.name}" of ${releaseId} publishes ${files.join(" ") || "no file of dist/"} in ` +
                `${command.trim()}: end it in dist/*, every file of dist/, SHA256SUMS among them`,
        );
}
const needs = [].concat(release.needs ?? []);
const unawaited = Object.keys(jobs).filter((id) => id !== releaseId && !needs.includes(id));
if (unawaited.length > 0)
    fail(`the job ${releaseId} does not need ${unawaited.join(" and ")}: add each to its needs, so that it publishes nothing that a job failed on`);

// The workflow reads and nothing more; the release job alone has permissions of its own, contents:
// write and nothing more, since creating a release and uploading to it is all it does.
const exactly = (permissions, expected) => JSON.stringify(permissions) === JSON.stringify(expected);
if (!exactly(workflow.permissions, { contents: "read" }))
    fail(`the workflow's permissions are ${JSON.stringify(workflow.permissions ?? "none")}: make them exactly { contents: read }`);
for (const [id, job] of Object.entries(jobs)) {
    if (id === releaseId && !exactly(job.permissions, { contents: "write" }))
        fail(
            `the job ${id} has permissions ${JSON.stringify(job.permissions ?? "none")}: make them exactly ` +
                `{ contents: write }, which publishing the release needs, and no more`,
        );
    if (id !== releaseId && job.permissions !== undefined)
        fail(
            `the job ${id} has permissions of its own, ${JSON.stringify(job.permissions)}: remove them, so ` +
                `that it has the workflow's; only ${releaseId}, which publishes the release, has its own`,
        );
}

// The tags that start the workflow: its push trigger's tag filter, read as GitHub's "Filter
// pattern cheat sheet" says. With branches filtered and no tag filter, no tag starts it.
function globToRegex(pattern) {
    let regex = "";
    for (let i = 0; i < pattern.length; i++) {
        const c = pattern[i];
        if (c === "*" && pattern[i + 1] === "*") {
            regex += ".*";
            i++;
        } else if (c === "*") regex += "[^/]*";
        // Zero or one, and one or more, of the character before.
        else if (c === "?" || c === "+") regex += c;
        else if (c === "[" && pattern.indexOf("]", i) > i) {
            const end = pattern.indexOf("]", i);
            regex += `[${pattern.slice(i + 1, end).replace(/[\\^\]]/g, "\\$&")}]`;
            i = end;
        } else {
            if (c === "\\" && i + 1 < pattern.length) i++;
            regex += pattern[i].replace(/[.*+?^${}()|[\]\\/]/g, "\\$&");
        }
    }
    try {
        return new RegExp(`^${regex}$`);
    } catch {
        fail(`the tag filter's pattern ${pattern} is no pattern GitHub reads: a ? or + with no character before it?`);
    }
}
const on = workflow.on;
const events = typeof on === "string" ? [on] : Array.isArray(on) ? on : Object.keys(on ?? {});
const push = events.includes("push") ? (on.push ?? {}) : undefined;
function filterStarts(tag) {
    if (!push) return false;
    if (push.tags !== undefined) {
        let started = false;
        for (const pattern of [].concat(push.tags)) {
            if (pattern.startsWith("!")) started &&= !globToRegex(pattern.slice(1)).test(tag);
            else started ||= globToRegex(pattern).test(tag);
        }
        return started;
    }
    if (push["tags-ignore"] !== undefined)
        return ![].concat(push["tags-ignore"]).some((pattern) => globToRegex(pattern).test(tag));
    return push.branches === undefined && push["branches-ignore"] === undefined;
}

// The tag CONTRIBUTING.md tells a maintainer to make and push.
const commands = [...readFileSync("CONTRIBUTING.md", "utf8").matchAll(/`git tag (\S+) && git push origin (\S+)`/g)];
if (commands.length !== 1)
    fail(
        `CONTRIBUTING.md has ${commands.length} commands \`git tag TAG && git push origin TAG\`, expected 1, ` +
            `the one its "Releases" tells a maintainer to run`,
    );
const [command, tagged, toPush] = commands[0];
if (tagged !== toPush) fail(`CONTRIBUTING.md's ${command} pushes another tag than it makes: push ${tagged}`);

// The tags release/check-tag.sh accepts, whatever the version: each in a copy of the tree whose
// project() has the version the tag names, less its v. Beside CONTRIBUTING.md's, tags that differ
// from a release's in one way each, and some that do not differ at all.
const candidates = [tagged, "v1.0.0", "v0.0.1", "v10.20.30", "v01.2.3", "1.0.0", "V1.0.0", "vv1.0.0", "v1.0", "v1",
    "v", "v1.0.0.0", "v1.0.0-rc.1", "v1.0.0+build", "v1x0x0", "v1.0.x", "v-1.0.0", "v1..0", "v.1.0.0",
    "release/v1.0.0", "v1.0.0/x", "xv1.0.0", "v1.0.0x"];
const project = readFileSync("CMakeLists.txt", "utf8");
const versionAt = /^(project\(.*?\bVERSION\s+)[^\s)]+/m;
if (!versionAt.test(project)) fail("CMakeLists.txt has no project() line with a VERSION, which release/check-tag.sh reads");
const tree = mkdtempSync(join(tmpdir(), "workflow-tags-"));
const accepts = new Map();
try {
    execFileSync("bash", ["-c", 'git ls-files -z | xargs -0 cp --parents -t "$0"', tree]);
    for (const tag of candidates) {
        writeFileSync(join(tree, "CMakeLists.txt"), project.replace(versionAt, `$1${tag.replace(/^v/, "")}`));
        try {
            execFileSync("bash", ["release/check-tag.sh", tag], { cwd: tree, stdio: "ignore" });
            accepts.set(tag, true);
        } catch {
            accepts.set(tag, false);
        }
    }
} finally {
    rmSync(tree, { recursive: true, force: true });
}
const filter =
    push?.tags !== undefined
        ? `on.push.tags, ${JSON.stringify(push.tags)},`
        : push?.["tags-ignore"] !== undefined
          ? `on.push.tags-ignore, ${JSON.stringify(push["tags-ignore"])},`
          : push
            ? "on.push, with no tags,"
            : "the workflow, with no push trigger,";
const missed = candidates.filter((tag) => accepts.get(tag) && !filterStarts(tag));
const extra = candidates.filter((tag) => !accepts.get(tag) && filterStarts(tag));
if (missed.length > 0 || extra.length > 0)
    fail(
        `${filter} and release/check-tag.sh disagree: ` +
            [
                missed.length > 0 && `no release starts on ${missed.join(", ")}, which release/check-tag.sh accepts`,
                extra.length > 0 && `the release job starts on ${extra.join(", ")}, which release/check-tag.sh refuses`,
            ]
                .filter(Boolean)
                .join("; ") +
            `: make on.push.tags accept exactly the tags that release/check-tag.sh accepts`,
    );
if (!accepts.get(tagged))
    fail(
        `CONTRIBUTING.md's ${command} pushes ${tagged}, which release/check-tag.sh and the workflow's tag ` +
            `filter both refuse, so no release starts: tell a maintainer to push a tag that they accept`,
    );

console.log(
    `workflow: ${file}: ${pinId} testing the pinned GoogleTest, every action pinned, no failure let pass in any step's shell, ${releaseId} needing every job, checking its tag first, publishing all of dist/ once ` +
        `checked and with no --clobber, alone with permissions of its own, contents: write, and the tag filter and release/check-tag.sh at one on ${candidates.length} ` +
        `tags, CONTRIBUTING.md's ${tagged} among those both accept`,
);
