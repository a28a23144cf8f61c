package org.beangen.gradle;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.concurrent.Callable;
import org.gradle.api.GradleException;
import org.gradle.api.Plugin;
import org.gradle.api.Project;
import org.gradle.api.Task;
import org.gradle.api.tasks.SourceSet;
import org.gradle.api.tasks.SourceSetContainer;
import org.gradle.api.tasks.TaskContainer;

/**
 * The plugin {@code org.beangen}: the extension {@code beangen}, and, in a Java project, the
 * task {@code generateBeans}, which writes the classes of {@code src/main/beangen/**}{@code
 * /*.txt} into {@code build/generated/sources/beangen/java/main}. That folder is one of the
 * main source set's, built by the task, so that whatever uses the sources (compileJava, a
 * sources jar, javadoc, Kotlin) runs the task first. That folder alone: the task's record
 * and lock are in a state folder of its own, which no source set holds. Where the {@code idea}
 * plugin is applied, IntelliJ IDEA marks each task's folder as generated.
 */
public class BeangenPlugin implements Plugin<Project> {
    /** The task the plugin adds. */
    public static final String TASK_NAME = "generateBeans";

    @Override
    public void apply(final Project project) {
        project.getExtensions().create("beangen", BeangenExtension.class);
        project.getPluginManager().withPlugin("java", plugin -> {
            Object task = register(project.getTasks(), TASK_NAME, GenerateBeans.class);
            // Found by name: the Java plugin's convention of old, its extension now.
            SourceSetContainer sourceSets = (SourceSetContainer) project.property("sourceSets");
            SourceSet main = sourceSets.getByName(SourceSet.MAIN_SOURCE_SET_NAME);
            // The task's output folder, with the task as what builds it; not its state.
            main.getJava()
                    .srcDir(project.files((Callable<Object>) () -> taskOf(task).getGeneratedSources())
                            .builtBy(task));
        });
        // IntelliJ IDEA marks the tasks' folders as generated, where the idea plugin is applied
        // (the plugin itself never applies it).
        project.getPluginManager().withPlugin("idea", plugin -> IdeaFolders.mark(project));
    }

    /** Returns the task that `task` is, or stands for (a TaskProvider of Gradle 4.9 on). */
    static GenerateBeans taskOf(Object task) {
        if (task instanceof Task) {
            return (GenerateBeans) task;
        }
        try {
            return (GenerateBeans) task.getClass().getMethod("get").invoke(task);
        } catch (ReflectiveOperationException e) {
            throw new GradleException("cannot reach the task " + TASK_NAME, e);
        }
    }

    /**
     * Adds the task `name` of `type` to `tasks`: registered, to be made only when needed,
     * where Gradle can (4.9 and later), made now where it cannot. Returns the task, or what
     * stands for it.
     */
    static Object register(TaskContainer tasks, String name, Class<GenerateBeans> type) {
        Method register;
        try {
            register = TaskContainer.class.getMethod("register", String.class, Class.class);
        } catch (NoSuchMethodException e) {
            return tasks.create(name, type);
        }
        try {
            return register.invoke(tasks, name, type);
        } catch (IllegalAccessException | InvocationTargetException e) {
            throw new GradleException("cannot register the task " + name, e);
        }
    }
}
