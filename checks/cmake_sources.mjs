// What CMake compiles into the program: the sources of the target person and of the targets it
// links, as CMake's file API lists them for a build of the project, each a path from the top of
// the tree. Run alone, it prints them, one a line.
//
// usage: node checks/cmake_sources.mjs REPLY   (REPLY: the file API's reply folder, with a codemodel)
import { readFileSync, readdirSync, realpathSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

export function cmakeSources(reply) {
    const read = (file) => JSON.parse(readFileSync(join(reply, file), "utf8"));
    const index = read(readdirSync(reply).find((file) => file.startsWith("index-")));
    const targets = read(index.reply["codemodel-v2"].jsonFile).configurations[0].targets.map((target) =>
        read(target.jsonFile),
    );
    const built = new Set();
    const linked = [targets.find((target) => target.name === "person")];
    if (!linked[0]) throw new Error("CMake's build of the project has no target person");
    for (const target of linked) {
        for (const source of target.sources) if (source.compileGroupIndex !== undefined) built.add(source.path);
        for (const { id } of target.dependencies ?? []) linked.push(targets.find((each) => each.id === id));
    }
    return built;
}

if (realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) {
    for (const path of cmakeSources(process.argv[2])) console.log(path);
}
