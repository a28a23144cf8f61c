// What a build.gradle.kts writes to configure the plugin, compiled against
// the plugin's classes: every documented property is assigned with =, as a
// Kotlin build script assigns it (check_kotlin.sh compiles it).
import org.beangen.gradle.BeangenExtension
import org.beangen.gradle.GenerateBeans
import org.gradle.api.Project

fun configure(project: Project, beangen: BeangenExtension, task: GenerateBeans) {
    beangen.packageName = "org.example"
    beangen.imports = listOf("javax.microedition.lcdui.*")
    beangen.itemConstructor = true
    beangen.executable = "tools/beangen-build"

    task.source = project.files("src/other/beangen")
    task.outputDirectory = project.file("build/generated/sources/other")
    task.packageName = "org.example.other"
    task.imports = listOf("java.util.List")
    task.itemConstructor = false
    task.executable = "/opt/beangen/bin/beangen-build"
}
